/*
 * Holds the content behind a chapter row and runs the fetch that a tap needs. A new content is
 * stored, read by the subclass through readContent, and only then announced. On success
 * fetchForTap leaves the spinner on, and the caller has to turn it off.
 */
#include "content/content_row_item.h"
#include "components/toaster.h"
#include "store/content.module.h"
#include "utils/guarded.h"

void ContentRowItem::setContent(const ContentModel &content)
{
    m_content = content;
    readContent();
    emit contentChanged();
}

void ContentRowItem::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

QString ContentRowItem::memberText(const Json &map, const char *key)
{
    return map.is_object() && map.contains(key) ? jsonTextForm(map.at(key)) : QString();
}

QCoro::Task<std::optional<ContentModel>> ContentRowItem::fetchForTap(ContentState *store, QString action)
{
    setLoading(true);
    const qint64 id = contentId();
    std::optional<ContentModel> content;
    if (action.isEmpty()) {
        // The addresses in `data` may have expired: never the cached copy.
        store->removeCachedContent(id);
        content = co_await guarded(this, [&] { return store->getContentByID(id); });
    } else {
        content = co_await guarded(this, [&] { return store->fetchContentByIDFromAPI(id, action); });
    }
    // A reply whose `data` is not an object counts as refused too, so callers can read members of
    // it without checking again.
    if (!content || !content->data.is_object()) {
        CustomToast::ShowMessage(tr("Content access not allowed"));
        setLoading(false);
        co_return std::nullopt;
    }
    co_return content;
}
