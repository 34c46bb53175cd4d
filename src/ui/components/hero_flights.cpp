/*
 * A single slot holds the latest flight, so a second launch() overwrites one not yet taken; the
 * slot is filled before the signal goes out, so a listener can already take it.
 */
#include "components/hero_flights.h"

HeroFlights *HeroFlights::instance()
{
    static HeroFlights *flights = new HeroFlights;
    return flights;
}

HeroFlights *HeroFlights::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void HeroFlights::launch(const QString &tag, const QRectF &from, QObject *sender)
{
    m_pendingTag = tag;
    m_pendingFrom = from;
    emit launched(tag, from, sender);
}

QRectF HeroFlights::takePending(const QString &tag)
{
    if (tag != m_pendingTag)
        return {};
    m_pendingTag.clear();
    return m_pendingFrom;
}
