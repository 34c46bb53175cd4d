#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRectF>

// Shared-element moves between screens: a picture tagged on both screens leaves from where it
// was on the screen the student leaves and lands in its place on the screen that shows next.
// The leaving screen launches a flight (its window rectangle); a picture of the same tag that
// is on show hears it at once (back to a covered screen), one that is built next takes it
// from pending() (a screen being opened).
class HeroFlights : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static HeroFlights *instance();
    static HeroFlights *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void launch(const QString &tag, const QRectF &from, QObject *sender);
    // The rectangle of a flight of `tag` that no picture has taken yet; an empty one when
    // there is none. Taking it lands it.
    Q_INVOKABLE QRectF takePending(const QString &tag);

signals:
    void launched(const QString &tag, const QRectF &from, QObject *sender);

private:
    explicit HeroFlights(QObject *parent = nullptr) : QObject(parent) {}
    QString m_pendingTag;
    QRectF m_pendingFrom;
};
