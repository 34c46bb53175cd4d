#include "app_controller.h"
#include "content/live_class_reminders.h"
#include "platform/reminder_settings.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/settings.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "theme/theme.h"
#include "utils/guarded.h"
#include <QCoroTask>
#include <QTimer>

AppController *AppController::instance()
{
    static AppController *controller = new AppController;
    return controller;
}

AppController *AppController::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void AppController::start()
{
    SettingsState *settings = StoreRegistry::instance().settingsState();
    Theme::instance()->follow(settings);
    [](SettingsState *settings) -> QCoro::Task<void> {
        const std::optional<bool> dark = co_await guarded(settings, [settings] { return settings->checkTheme(); });
        if (!dark)
            co_await settings->switchToDarkTheme(false);
    }(settings);
    followSession();
    Navigator::instance()->pushNamedAndRemoveAll(initialRoute());
}

LiveClassReminders *AppController::liveClassReminders()
{
    if (!m_reminders) {
        m_reminders = new LiveClassReminders(this);
        // The offsets the student chose in Settings, and each later change of them.
        ReminderSettings *choices = ReminderSettings::instance();
        m_reminders->setOffsets(choices->offsets());
        connect(choices, &ReminderSettings::changed, m_reminders,
                [reminders = m_reminders, choices] { reminders->setOffsets(choices->offsets()); });
        // Off the start path: the system's network state is first read after a sign-in.
        QTimer::singleShot(0, m_reminders, &LiveClassReminders::watchNetwork);
    }
    return m_reminders;
}

// The reminders run from a confirmed session (a sign-in, or a stored one at start) to its end.
void AppController::followSession()
{
    AuthState *auth = StoreRegistry::instance().authState();
    if (m_followedAuth == auth)
        return;
    if (m_followedAuth)
        disconnect(m_followedAuth, nullptr, this, nullptr);
    m_followedAuth = auth;
    // The student's saved materials from the first confirmed session on: unfinished downloads go on.
    connect(auth, &BaseState::changed, this, [auth] {
        if (auth->status() == Status::Authenticated)
            StoreRegistry::instance().savedMaterials();
    });
    connect(auth, &BaseState::changed, this, [this, auth] {
        if (auth->status() == Status::Authenticated && auth->user() && auth->user()->id)
            liveClassReminders()->start(*auth->user()->id);
        else if (auth->status() == Status::Failed && m_reminders)
            m_reminders->stop();
    });
}
