#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>

class QQuickWindow;

// Where the window's focus ring goes. The ring surrounds the item with the active focus while
// that focus came from the keyboard (Tab, Backtab or a shortcut, or Tab pressed where the focus
// stays); a pointer press or a focus set by the program takes the ring away, and coming back to
// the window or from a closed popup leaves it as it was. `rect` is the item's rectangle in `layer`'s coordinates, grown
// by `margin` on each side and cut to the part of it that can be seen (inside every clipping item around it and inside
// the layer), out to whole pixels. It is measured again on each frame while the ring is shown, so the ring moves with a
// list that scrolls or a page laid out anew.
class FocusRingPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *layer READ layer WRITE setLayer NOTIFY layerChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY layerChanged)
    Q_PROPERTY(QQuickItem *item READ item NOTIFY changed)
    Q_PROPERTY(QRectF rect READ rect NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
public:
    explicit FocusRingPlacement(QObject *parent = nullptr);

    QQuickItem *layer() const { return m_layer; }
    void setLayer(QQuickItem *layer);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    QQuickItem *item() const { return m_item; }
    QRectF rect() const { return m_rect; }
    bool shown() const { return m_item && !m_rect.isEmpty(); }

signals:
    void layerChanged();
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    void place();

    QPointer<QQuickItem> m_layer;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_focusChanges, m_frames;
    QRectF m_rect;
    qreal m_margin = 0;
    bool m_keyboard = false;
};
