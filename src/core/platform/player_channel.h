#pragma once
#include "platform/native_channel.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

// The native video player of iOS: "launchIosPlayer" on the "playerplugin" channel, and the
// playback second it reports on "playerplugin/time_stream". Where no native side is installed
// the launch fails and no second ever comes.
class Playerplugin
{
public:
    static constexpr const char *kChannelName = "playerplugin";
    static constexpr const char *kTimeStreamName = "playerplugin/time_stream";

    static Playerplugin &instance();
    // Installs the far side of both channels (tests); nullptr restores the unanswered one.
    static void setChannels(std::unique_ptr<NativeChannel> methods, std::unique_ptr<NativeChannel> timeStream);

    // Sends {"title", "videoUrl"}; the reply is not used.
    QCoro::Task<void> launchIosPlayer(QString title, QString videoUrl);
    // Adds a listener of the reported seconds for as long as `context` lives.
    void timeStream(QObject *context, std::function<void(qint64)> onSecond);

private:
    Playerplugin(std::unique_ptr<NativeChannel> methods, std::unique_ptr<NativeChannel> timeStream);
    void deliver(const Json &event);

    struct Listener
    {
        QPointer<QObject> context;
        std::function<void(qint64)> onSecond;
    };
    std::unique_ptr<NativeChannel> m_methods;
    std::unique_ptr<NativeChannel> m_timeStream;
    QList<Listener> m_listeners;
    bool m_listening = false;
};
