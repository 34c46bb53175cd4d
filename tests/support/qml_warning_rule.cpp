/*
 * Watches the messages of a running program and turns unexpected ones from the QML engine into
 * failures. handler() sits in front of the previous message handler, passes each message on, then
 * weighs it against the allowed list and the pieces registered by living Expected objects. exec()
 * installs it around a Qt Test run, and installForProgram() leaves it in place for other programs.
 * Both rely on the same count, which exitCode() reads at the end.
 */
#include "qml_warning_rule.h"
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstdio>

namespace QmlWarningRule {

const QList<Allowed> &allowed()
{
    static const QList<Allowed> list = [] {
        QList<Allowed> entries;
        QFile file(QStringLiteral(LMS_HARMLESS_MESSAGES_FILE));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("cannot read %s", LMS_HARMLESS_MESSAGES_FILE);
        QString reason;
        while (!file.atEnd()) {
            // Cuts off the newline, so the file's last line needs one as well.
            const QString line = QString::fromUtf8(file.readLine()).chopped(1);
            // A reason holds for all entries below it until the next one. An entry above the first
            // reason has an empty one, which allowedBecause() callers take as not allowed.
            if (line.startsWith(QLatin1String("# why: ")))
                reason = line.mid(7);
            else if (!line.isEmpty() && !line.startsWith('#'))
                entries.append({line, reason});
        }
        return entries;
    }();
    return list;
}

namespace {

QtMessageHandler g_next = nullptr;
bool g_failTests = false;
// Atomic because messages can come from any thread.
std::atomic<int> g_unexpected{0};
QStringList g_expected;

bool isExpected(const QString &message)
{
    for (const QString &piece : g_expected)
        if (message.contains(piece))
            return true;
    return false;
}

bool isEngineCategory(const char *category)
{
    const QLatin1String name(category ? category : "");
    return name == QLatin1String("qml") || name == QLatin1String("js") || name.startsWith(QLatin1String("qt.qml"))
        || name.startsWith(QLatin1String("qt.quick"));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Passed on first, so the message is in the log ahead of the failure it causes.
    if (g_next)
        g_next(type, context, message);
    if (!isEngineMessage(type, context, message) || !allowedBecause(message).isEmpty() || isExpected(message))
        return;
    ++g_unexpected;
    const bool onMainThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    // Qt Test's failure is only reported from the main thread; elsewhere the message goes to
    // stderr and the count alone makes the run fail.
    if (g_failTests && onMainThread)
        QTest::qFail(qPrintable(QStringLiteral("the QML engine printed: ") + message), __FILE__, __LINE__);
    else
        std::fprintf(stderr, "FAIL (the QML engine printed a warning): %s\n", qPrintable(message));
}

} // namespace

Expected::Expected(QString piece) : m_piece(std::move(piece))
{
    g_expected.append(m_piece);
}

Expected::~Expected()
{
    // Removes one copy only, so two living objects with the same piece do not cancel each other.
    g_expected.removeOne(m_piece);
}

bool isEngineMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg)
        return false;
    if (isEngineCategory(context.category))
        return true;
    // The engine writes its errors as "<url>:<line>:<column>: text" (or "<Unknown File>: text").
    static const QRegularExpression location(QStringLiteral(R"re(\.(qml|js|mjs):\d+(:\d+)?:|<Unknown File>:)re"));
    static const QRegularExpression engineClass(QStringLiteral(R"re(^\W*QQml[A-Za-z]*\b|\bQML\b)re"));
    const QLatin1String file(context.file ? context.file : "");
    return file.endsWith(QLatin1String(".qml")) || location.match(message).hasMatch()
        || engineClass.match(message).hasMatch();
}

QString allowedBecause(const QString &message)
{
    for (const Allowed &entry : allowed())
        if (message.contains(entry.text))
            return entry.reason;
    return {};
}

bool isEngineLine(const QString &line)
{
    static const QRegularExpression categoryPrefix(QStringLiteral(R"re(^(qml|js|qt\.qml[\w.]*|qt\.quick[\w.]*): )re"));
    const QMessageLogContext none;
    // The line no longer carries its type, so it is judged as a warning, with an empty context
    // that leaves only its text to go by. A category prefix alone is enough.
    const bool engine = categoryPrefix.match(line).hasMatch() || isEngineMessage(QtWarningMsg, none, line);
    return engine && allowedBecause(line).isEmpty();
}

int exec(QObject *test, int argc, char **argv)
{
    // qInit installs Qt Test's handler; ours goes on top of it for the run, and off before
    // qCleanup puts back the one from before.
    QTest::qInit(test, argc, argv);
    g_next = qInstallMessageHandler(handler);
    g_failTests = true;
    int code = QTest::qRun();
    g_failTests = false;
    qInstallMessageHandler(g_next);
    g_next = nullptr;
    QTest::qCleanup();
    return exitCode(code);
}

void installForProgram()
{
    static bool installed = false;
    // A second install would make handler() its own g_next, and each message would then recurse
    // without end.
    if (installed)
        return;
    installed = true;
    g_next = qInstallMessageHandler(handler);
}

int unexpectedCount()
{
    return g_unexpected.load();
}

int exitCode(int code)
{
    // A failing code is kept: 3 stays 3, while 0 with two unexpected messages becomes 1.
    return code == 0 && unexpectedCount() > 0 ? 1 : code;
}

} // namespace QmlWarningRule
