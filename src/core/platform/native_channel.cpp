/*
 * Supplies the channel used where no native handler exists: invokeMethod() fails with the method
 * and channel names in the error, and listen() discards the callback.
 */
#include "platform/native_channel.h"

namespace {
class Unanswered : public NativeChannel
{
public:
    explicit Unanswered(const QString &name) : m_name(name) {}
    QCoro::Task<Json> invokeMethod(QString method, Json) override
    {
        throw Unavailable("No native handler for " + method.toStdString() + " on channel " + m_name.toStdString());
        // This line is not reached, but it makes the function a coroutine, so the exception is
        // kept in the task and raised where the caller awaits it.
        co_return Json();
    }
    void listen(std::function<void(const Json &)>) override {}

private:
    QString m_name;
};
} // namespace

std::unique_ptr<NativeChannel> NativeChannel::unanswered(const QString &name)
{
    return std::make_unique<Unanswered>(name);
}
