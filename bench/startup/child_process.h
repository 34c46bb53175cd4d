#pragma once
// What the start-up benches do with the processes they time.
#include "qml_warning_rule.h"
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

// Passes the finished `process`'s standard error on and tells whether the QML engine printed a
// warning in it (a failed run).
inline bool passOnErrorsAndFindEngineWarning(QProcess &process)
{
    bool engineWarned = false;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.isEmpty())
            continue;
        std::fprintf(stderr, "%s\n", line.constData());
        engineWarned = engineWarned || QmlWarningRule::isEngineLine(QString::fromUtf8(line));
    }
    return engineWarned;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
