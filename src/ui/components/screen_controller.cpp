#include "components/screen_controller.h"

void ScreenController::setArgument(const QVariant &argument)
{
    m_argument = argument;
    emit changed();
}

void ScreenController::start()
{
    if (m_started)
        return;
    m_started = true;
    onStart();
}
