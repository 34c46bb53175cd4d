#pragma once
#include "models/content_model.h"
#include "utils/json.h"
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <optional>

class ContentState;

// What every content row of a chapter has: its content, the title shown ("null" for a content
// without one, as the rows have always shown it) and the spinner's flag while a tap's action runs.
class ContentRowItem : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant content READ contentValue WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
public:
    using QObject::QObject;

    QVariant contentValue() const { return QVariant::fromValue(m_content); }
    void setContent(const QVariant &content) { setContent(content.value<ContentModel>()); }
    void setContent(const ContentModel &content);
    QString title() const { return m_content.title.value_or(QStringLiteral("null")); }
    bool isLoading() const { return m_loading; }
    // The text form of `map`'s member `key`; "" when `map` is not an object or lacks it.
    static QString memberText(const Json &map, const char *key);

signals:
    void contentChanged();
    void loadingChanged();

protected:
    // Reads what the row shows from the new content, before contentChanged.
    virtual void readContent() {}
    void setLoading(bool loading);
    // A tap's fetch: the spinner on, the content fetched anew through `store` (with `action` in
    // the query when one is given). Nothing, with the spinner off and the toast "Content access
    // not allowed", when it cannot be had or has no `data` map; nothing as well when the row
    // went away meanwhile (the caller checks its own pointer after the await).
    QCoro::Task<std::optional<ContentModel>> fetchForTap(ContentState *store, QString action = {});
    // The content's id as the requests take it.
    qint64 contentId() const { return m_content.id.value_or(QString()).toLongLong(); }

    ContentModel m_content;

private:
    bool m_loading = false;
};
