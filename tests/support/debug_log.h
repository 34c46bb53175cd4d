#pragma once
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// Collects every message written while it lives, with the app's debug output turned on.
// Warnings and worse also go on to the handler before it (the QML warning rule sees them).
class DebugLogCapture
{
public:
    DebugLogCapture()
    {
        s_lines = &m_lines;
        QLoggingCategory::setFilterRules("quillbrook.debug=true");
        m_previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (s_lines)
                    s_lines->append(message);
                if (type != QtDebugMsg && type != QtInfoMsg && s_previous)
                    s_previous(type, context, message);
            });
        s_previous = m_previous;
    }
    ~DebugLogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
        s_previous = nullptr;
    }
    QString text() const { return m_lines.join('\n'); }

private:
    static inline QStringList *s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
