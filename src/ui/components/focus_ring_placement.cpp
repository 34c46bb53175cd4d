#include "components/focus_ring_placement.h"
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QQuickWindow>
#include <cmath>

namespace {
// The part of `item` grown by `margin` that is seen in `layer`, or an empty rectangle.
QRectF seenRect(QQuickItem *item, QQuickItem *layer, qreal margin)
{
    if (!item->isVisible())
        return {};
    QRectF seen = item->mapRectToItem(layer, QRectF(0, 0, item->width(), item->height()))
                      .adjusted(-margin, -margin, margin, margin);
    for (QQuickItem *each = item; each; each = each->parentItem()) {
        if (each->opacity() <= 0)
            return {};
        if (each != item && each->clip())
            seen &= each->mapRectToItem(layer, each->clipRect());
    }
    seen &= QRectF(0, 0, layer->width(), layer->height());
    if (!seen.isValid())
        return {};
    // Out to whole device pixels: a line that starts between two pixels is blended into both,
    // and neither of them stands out from the surface as the line would.
    const qreal ratio = layer->window() ? layer->window()->effectiveDevicePixelRatio() : 1.0;
    const QRectF scene = layer->mapRectToScene(seen);
    const QPointF topLeft(std::floor(scene.left() * ratio), std::floor(scene.top() * ratio));
    const QPointF bottomRight(std::ceil(scene.right() * ratio), std::ceil(scene.bottom() * ratio));
    return layer->mapRectFromScene(QRectF(topLeft / ratio, bottomRight / ratio));
}
} // namespace

FocusRingPlacement::FocusRingPlacement(QObject *parent) : QObject(parent)
{
    // Focus events go to the items themselves: only the application sees each one with its reason.
    QCoreApplication::instance()->installEventFilter(this);
}

void FocusRingPlacement::setLayer(QQuickItem *layer)
{
    if (layer == m_layer)
        return;
    if (m_layer)
        disconnect(m_layer, nullptr, this, nullptr);
    m_layer = layer;
    if (m_layer)
        connect(m_layer, &QQuickItem::windowChanged, this, &FocusRingPlacement::followWindow);
    followWindow();
    emit layerChanged();
}

void FocusRingPlacement::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    emit layerChanged();
    place();
}

void FocusRingPlacement::followWindow()
{
    QQuickWindow *window = m_layer ? m_layer->window() : nullptr;
    if (window == m_window)
        return;
    disconnect(m_focusChanges);
    disconnect(m_frames);
    m_window = window;
    if (m_window) {
        m_focusChanges = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusRingPlacement::place);
        // Emitted on this thread before each frame is synchronised, after the items have been
        // laid out: a ring moved here is drawn in the same frame.
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, [this] {
            if (m_item)
                place();
        });
    }
    place();
}

bool FocusRingPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    if (event->type() == QEvent::KeyPress && watched == m_window) {
        // Tab where the focus cannot move on (a dialog's one button) still asks where it is.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !m_keyboard) {
            m_keyboard = true;
            place();
        }
        return false;
    }
    if (event->type() != QEvent::FocusIn)
        return false;
    auto *item = qobject_cast<QQuickItem *>(watched);
    if (!item || item->window() != m_window)
        return false;
    switch (static_cast<QFocusEvent *>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: m_keyboard = true; break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason: break;
    default: m_keyboard = false; break;
    }
    place();
    return false;
}

void FocusRingPlacement::place()
{
    QQuickItem *item = m_window && m_layer && m_keyboard ? m_window->activeFocusItem() : nullptr;
    // The window's own root takes the focus when no control has it: there is nothing to ring.
    if (item && item == m_window->contentItem())
        item = nullptr;
    const QRectF rect = item ? seenRect(item, m_layer, m_margin) : QRectF();
    if (item == m_item && rect == m_rect)
        return;
    m_item = item;
    m_rect = rect;
    emit changed();
}
