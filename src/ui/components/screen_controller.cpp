#include "components/screen_controller.h"
#include "utils/guarded.h"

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
    // What the screen starts to load belongs to it: closing the screen aborts it.
    WorkOwners::Scope scope(WorkOwners::List{this});
    onStart();
}
