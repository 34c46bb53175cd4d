#include "content/content_row_item.h"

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
