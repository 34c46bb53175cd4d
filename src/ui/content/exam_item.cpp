/*
 * Fetches an exam's address for the chosen action and hands it to the web view sheet on macOS or
 * to the exam page elsewhere.
 */
#include "content/exam_item.h"
#include "router/navigator.h"
#include "store/content.module.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"

ExamItem::ExamItem(QObject *parent) : ContentRowItem(parent), m_store(new ContentState(this))
{}

QCoro::Task<void> ExamItem::performAction(QString action)
{
    const std::optional<ContentModel> content = co_await guarded(this, [&] { return fetchForTap(m_store, action); });
    // fetchForTap has already shown the toast and turned the spinner off.
    if (!content)
        co_return;
    const QString redirectUrl = memberText(content->data, "redirectUrl");
    if (DevicePlatform::isMacOS()) {
        emit launchUrlInSheet(redirectUrl);
    } else {
        emit closeChoiceSheet();
        Navigator::instance()->pushNamed(
            Route::Exam, QVariantMap{{"redirectUrl", redirectUrl}, {"title", m_content.title.value_or(QString())}});
    }
    setLoading(false);
}
