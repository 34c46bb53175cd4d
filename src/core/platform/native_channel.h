#pragma once
#include "utils/json.h"
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

// The far side of one named channel to native code: method calls with the platform's standard
// codec (here JSON values), and an event stream. Missing replies arrive as null. The native sides
// (meeting SDK, iOS player) are not part of this program; tests install scripted far sides.
class NativeChannel
{
public:
    // Raised by a call that has no native handler.
    struct Unavailable : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };
    virtual ~NativeChannel() = default;
    virtual QCoro::Task<Json> invokeMethod(QString method, Json arguments) = 0;
    // Each event is handed to `onEvent` as it comes.
    virtual void listen(std::function<void(const Json &)> onEvent) = 0;

    // A channel with no native side: every call raises Unavailable, no event ever comes.
    static std::unique_ptr<NativeChannel> unanswered(const QString &name);
};
