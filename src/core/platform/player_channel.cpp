/*
 * Passes launches to one channel and fans the numbers arriving on the other out to listeners,
 * through one process-wide instance. The event channel is subscribed at the first timeStream()
 * call, and deliver() then serves the listeners. setChannels() builds a new instance, which starts
 * without listeners.
 */
#include "platform/player_channel.h"

namespace {
std::unique_ptr<Playerplugin> &installed()
{
    static std::unique_ptr<Playerplugin> plugin;
    return plugin;
}
} // namespace

Playerplugin::Playerplugin(std::unique_ptr<NativeChannel> methods, std::unique_ptr<NativeChannel> timeStream)
    : m_methods(std::move(methods)), m_timeStream(std::move(timeStream))
{}

Playerplugin &Playerplugin::instance()
{
    if (!installed())
        setChannels(nullptr, nullptr);
    return *installed();
}

void Playerplugin::setChannels(std::unique_ptr<NativeChannel> methods, std::unique_ptr<NativeChannel> timeStream)
{
    if (!methods)
        methods = NativeChannel::unanswered(kChannelName);
    if (!timeStream)
        timeStream = NativeChannel::unanswered(kTimeStreamName);
    // The old instance is destroyed here with its listeners, so a reference from an earlier
    // instance() call must not be kept across this.
    installed().reset(new Playerplugin(std::move(methods), std::move(timeStream)));
}

QCoro::Task<void> Playerplugin::launchIosPlayer(QString title, QString videoUrl)
{
    const Json arguments = {{"title", title.toStdString()}, {"videoUrl", videoUrl.toStdString()}};
    co_await m_methods->invokeMethod(QStringLiteral("launchIosPlayer"), arguments);
}

void Playerplugin::timeStream(QObject *context, std::function<void(qint64)> onSecond)
{
    // A null context counts as a dead one: its entry is dropped at the next numeric event.
    m_listeners.append({context, std::move(onSecond)});
    if (!m_listening) {
        // Set before listen(), so a timeStream() call made from inside it does not subscribe a
        // second time.
        m_listening = true;
        m_timeStream->listen([this](const Json &event) { deliver(event); });
    }
}

void Playerplugin::deliver(const Json &event)
{
    // Each event is the position in whole seconds; anything else is not a position.
    if (!event.is_number())
        return;
    const auto second = event.get<qint64>();
    m_listeners.removeIf([](const Listener &l) { return !l.context; });
    // The loop runs over a copy because a callback may call timeStream() and append to
    // m_listeners.
    const QList<Listener> listeners = m_listeners;
    for (const Listener &listener : listeners) {
        // Checked again because an earlier callback in this round may have destroyed the context.
        if (listener.context)
            listener.onSecond(second);
    }
}
