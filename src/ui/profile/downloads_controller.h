#pragma once
#include "components/screen_controller.h"
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class SavedMaterials;

// The Downloads screen: the saved materials grouped by course with their sizes, the space they
// take against the limit (a choice of the page), removing one, a course's or all of them, and
// what the limit removed. Its rows are the store's model.
class DownloadsController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *items READ items CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QStringList limitLabels READ limitLabels CONSTANT)
    Q_PROPERTY(int limitIndex READ limitIndex NOTIFY changed)
    Q_PROPERTY(QString removedNotice READ removedNotice NOTIFY changed)
public:
    explicit DownloadsController(QObject *parent = nullptr);

    LoadState loadState() const override;
    QObject *items() const;
    // "1.2 MB of 2 GB used".
    QString totalText() const;
    // The limits the page offers, and the one chosen (-1 for a limit not among them).
    QStringList limitLabels() const;
    int limitIndex() const;
    // Which files the limit removed last, "" when none.
    QString removedNotice() const;

    // A size as the page shows it: bytes, KB, MB or GB (powers of 1,024).
    static QString sizeText(qint64 bytes);
    static const QList<qint64> &limits();

    Q_INVOKABLE void setLimitIndex(int index);
    Q_INVOKABLE void remove(const QString &contentId);
    Q_INVOKABLE void removeCourse(const QString &courseId);
    Q_INVOKABLE void removeAll();
    Q_INVOKABLE void dismissRemovedNotice();
    Q_INVOKABLE QString sizeOf(qint64 bytes) const { return sizeText(bytes); }
    // A course's title and the size of its saved files, for its section heading.
    Q_INVOKABLE QString courseHeading(const QString &courseId) const;
    Q_INVOKABLE bool open(const QString &contentId, const QString &title);

private:
    QPointer<SavedMaterials> m_store;
    QVariantList m_removed; // what the limit removed while the page is open
};
