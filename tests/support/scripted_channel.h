#pragma once
// The far side of a native method/event channel for tests: records each call and answers from a
// script, since the native SDKs do not exist on this machine.
#include "platform/meeting_bridge.h"
#include <QHash>
#include <QList>
#include <QPair>
#include <functional>

struct ScriptedChannel : NativeChannel
{
    QList<QPair<QString, Json>> *calls;
    QHash<QString, QList<Json>> *replies;
    std::function<void(const Json &)> *events;
    // The answers of a method are taken in turn; the last one repeats.
    QCoro::Task<Json> invokeMethod(QString method, Json arguments) override
    {
        calls->append({method, arguments});
        QList<Json> &queue = (*replies)[method];
        if (queue.isEmpty())
            co_return Json();
        co_return queue.size() > 1 ? queue.takeFirst() : queue.first();
    }
    void listen(std::function<void(const Json &)> onEvent) override { *events = std::move(onEvent); }
};
