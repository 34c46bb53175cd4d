#pragma once
#include "content/content_row_item.h"
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class ContentState;

// One exam row of a chapter: a tap offers attempting the exam or viewing its results; the choice
// asks the backend for the exam service's address, which opens in the viewer page, or on macOS
// in the web view sheet. The row keeps a content store of its own.
class ExamItem : public ContentRowItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr const char *kAttempt = "attempt_test";
    static constexpr const char *kViewResults = "view_testwise_report";

    explicit ExamItem(QObject *parent = nullptr);

    // A choice of the sheet: kAttempt or kViewResults.
    Q_INVOKABLE void choose(const QString &action) { performAction(action); }
    QCoro::Task<void> performAction(QString action);

signals:
    // The address came: the choice sheet closes (not on macOS, where the sheet stays behind the
    // web view sheet until that one closes).
    void closeChoiceSheet();
    // macOS: the row opens `url` in the web view sheet.
    void launchUrlInSheet(const QString &url);

private:
    ContentState *m_store;
};
