/*
 * Builds the list of played ranges from successive position reports. Each report is compared with
 * the one before it, so reports must arrive in playing order.
 */
#include "models/played_ranges.h"

void PlayedRanges::report(qint64 positionUs, qint64 scaledUs)
{
    const qint64 s = wholeSeconds(scaledUs), prev = wholeSeconds(m_lastScaledUs), p = wholeSeconds(positionUs);
    // Further reports within the same scaled second change no range, and neither does second 0.
    if (s != prev && s != 0) {
        if (s == prev + 1) {
            if (m_rangeIndex != 0 && m_rangeIndex < m_ranges.size())
                m_ranges[m_rangeIndex] = {m_rangeStart, p};
            else if (m_ranges.isEmpty())
                m_ranges.append({0, p});
            else
                m_ranges[0] = {0, p};
        } else {
            const qint64 e = wholeSeconds(m_lastPositionUs);
            if (e != 0 && m_ranges.isEmpty()) {
                m_rangeStart = e;
                m_ranges.append({0, e});
            } else if (e != 0 && p != m_rangeStart) {
                // After {0, 10}, a jump to 40 appends {40, 40}; the next second makes it {40, 41}.
                ++m_rangeIndex;
                m_rangeStart = p;
                m_ranges.append({p, p});
            } else if (e == 0) {
                m_rangeStart = p;
                m_ranges.append({0, p});
            }
        }
    }
    // Stored even when no range changed, since the next report is judged against these.
    m_lastPositionUs = positionUs;
    m_lastScaledUs = scaledUs;
}

void PlayedRanges::endAt(qint64 durationSeconds)
{
    if (!m_ranges.isEmpty())
        m_ranges.last().second = durationSeconds;
}

Json PlayedRanges::toJson() const
{
    Json list = Json::array();
    for (const Range &range : m_ranges)
        list.push_back(Json::array({range.first, range.second}));
    return list;
}
