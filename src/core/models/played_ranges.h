#pragma once
#include "utils/json.h"
#include <QList>
#include <QPair>

// The played parts of a video, [start, end] in whole seconds, kept from a player's position
// reports. Continuity is judged on the speed-scaled second (one second on from the previous
// report extends the current range); any other move is a jump, which opens a new range, except
// a jump back to the start of the range being extended. The first range always starts at 0.
class PlayedRanges
{
public:
    using Range = QPair<qint64, qint64>;

    // One report: the position and the speed-scaled position, in microseconds.
    void report(qint64 positionUs, qint64 scaledUs);
    // The video finished: the last range ends at the duration (nothing when no range yet).
    void endAt(qint64 durationSeconds);

    const QList<Range> &ranges() const { return m_ranges; }
    bool isEmpty() const { return m_ranges.isEmpty(); }
    // [[start, end], ...]
    Json toJson() const;

    static qint64 wholeSeconds(qint64 us) { return us / 1000000; }

private:
    QList<Range> m_ranges;
    int m_rangeIndex = 0;
    qint64 m_rangeStart = 0;
    qint64 m_lastPositionUs = 0;
    qint64 m_lastScaledUs = 0;
};
