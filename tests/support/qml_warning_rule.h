#pragma once
#include <QList>
#include <QObject>
#include <QString>

// Any warning or error that the QML engine prints is a fault: a binding that broke, a component
// that would not load, a property that does not exist. The rule sits on top of Qt Test's own
// message handler (so the log, -o and ignoreMessage work as before) and fails the running test
// function on every such message that is not one of the platform's harmless ones below.
namespace QmlWarningRule {

// A harmless message of the platform: a piece of its text, and why it is let through. The list
// is harmless_messages.txt beside this file, which the accessibility walk reads too.
struct Allowed
{
    QString text;
    QString reason;
};
const QList<Allowed> &allowed();

// Whether a message comes from the QML engine: its logging category, or a QML source location
// (or an engine class) in its text. Only warnings, criticals and fatals count.
bool isEngineMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
// The reason of the allowed entry that covers `message`; empty when none does.
QString allowedBecause(const QString &message);
// While one lives, engine messages that contain `piece` are what the test expects, not a fault
// (a test that feeds the screens bad input on purpose).
class Expected
{
public:
    explicit Expected(QString piece);
    ~Expected();
    Expected(const Expected &) = delete;
    Expected &operator=(const Expected &) = delete;

private:
    QString m_piece;
};

// For a line another process printed with Qt's default message format ("category: text"):
// whether it is an engine message outside the allowed list.
bool isEngineLine(const QString &line);

// QTest::qExec with the rule in force while the test functions run.
int exec(QObject *test, int argc, char **argv);

// For programs that are not Qt Tests (the benchmarks): every engine message outside the list
// is counted; exitCode() makes a run that printed one fail.
void installForProgram();
int unexpectedCount();
int exitCode(int code);

} // namespace QmlWarningRule

// The main of a test that renders QML: a QGuiApplication (as QTEST_MAIN makes it), then the test
// under the warning rule.
#define LMS_QUICK_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QGuiApplication app(argc, argv);                                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QmlWarningRule::exec(&test, argc, argv);                                                                \
    }
