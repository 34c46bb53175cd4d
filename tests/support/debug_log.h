#pragma once
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Collects every message written while it lives, with the app's debug output turned on.
class DebugLogCapture
{
public:
    DebugLogCapture()
    {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules("quillbrook.debug=true");
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            if (s_lines)
                s_lines->append(message);
        });
    }
    ~DebugLogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QString text() const { return m_lines.join('\n'); }

private:
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
