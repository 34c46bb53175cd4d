#pragma once
#include <QObject>
#include <QString>
#include <optional>

// Text messages that the student agrees to hand to the app (Android's SMS user-consent method),
// for filling in a verification code. Only Android has a native side; where none is installed
// instance() is nullptr and the code is typed by hand.
class SmsUserConsent : public QObject
{
    Q_OBJECT
public:
    static SmsUserConsent *instance();
    // Installs the platform's side (not owned); nullptr removes it.
    static void install(SmsUserConsent *consent);

    using QObject::QObject;
    // Ask to be offered incoming messages, until stopListening().
    virtual void listen() = 0;
    virtual void stopListening() = 0;

    // The first run of 4 to 7 digits in a message ("\d{4,7}"), or nothing.
    static std::optional<QString> extractCode(const QString &message);

signals:
    // A message the student agreed to share.
    void messageReceived(const QString &message);
};
