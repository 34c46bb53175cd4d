#pragma once
#include "router/route_generator.h"
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AuthState;
class LiveClassReminders;

// The root screen's logic: reads the theme choice at start and stores false on the first run;
// runs the live class reminders while a student is signed in.
class AppController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MyApp)
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString initialRoute READ initialRoute CONSTANT)
public:
    static AppController *instance();
    static AppController *create(QQmlEngine *, QJSEngine *);

    QString title() const { return QStringLiteral("Quillbrook LMS"); }
    QString initialRoute() const { return Route::Splash; }
    // Called by the root window once it is built.
    Q_INVOKABLE void start();
    LiveClassReminders *liveClassReminders();

private:
    static constexpr int kRemindersDelayMs = 1000;

    explicit AppController(QObject *parent = nullptr) : QObject(parent) {}
    void followSession();
    // Starts the reminders for the signed-in student a while after the app has left the splash.
    void startRemindersAfterStart();
    void startRemindersIfSignedIn();

    QPointer<AuthState> m_followedAuth;
    LiveClassReminders *m_reminders = nullptr;
    bool m_remindersPending = false;
};
