/*
 * Encodes text into a matrix of modules when the text changes, and draws that matrix on every
 * paint. setText() stores what encode() returns, then asks for a repaint, so painting never
 * encodes. A change of colour only repaints, since the matrix doesn't depend on it.
 */
#include "profile/qr_code_item.h"
#include <QPainter>
#include <cmath>
#include <qrencode.h>

QrCode::QrCode(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &QrCode::colorsChanged, this, [this] { update(); });
}

void QrCode::setText(const QString &text)
{
    // The same text is encoded again if the last attempt left no matrix.
    if (text == m_text && !m_matrix.isEmpty())
        return;
    m_text = text;
    m_matrix = encode(text);
    emit textChanged();
    update();
}

QList<QList<bool>> QrCode::encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    // An empty matrix stands for failure: modules() is then 0 and paint() fills only the
    // background.
    if (!code)
        return {};
    QList<QList<bool>> rows;
    rows.reserve(code->width);
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        row.reserve(code->width);
        // Only the lowest bit of a libqrencode byte tells dark from light; the others describe the
        // module's role.
        for (int x = 0; x < code->width; ++x)
            row.append(code->data[y * code->width + x] & 1);
        rows.append(row);
    }
    QRcode_free(code);
    return rows;
}

void QrCode::paint(QPainter *painter)
{
    const qreal side = qMin(width(), height());
    painter->fillRect(QRectF(0, 0, width(), height()), m_background);
    if (m_matrix.isEmpty() || side <= 0)
        return;
    const int quiet = 4;
    const int total = int(m_matrix.size()) + 2 * quiet;
    // Whole pixels per module keep the edges sharp for scanners.
    const qreal module = qMax<qreal>(1, std::floor(side / total));
    // For 21 modules in a 200 by 200 item, total is 29 and module is 6; the code takes 174 pixels,
    // so left is 13 + 24 = 37.
    const qreal left = (width() - module * total) / 2 + quiet * module;
    const qreal top = (height() - module * total) / 2 + quiet * module;
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (int y = 0; y < m_matrix.size(); ++y)
        for (int x = 0; x < m_matrix[y].size(); ++x)
            if (m_matrix[y][x])
                painter->drawRect(QRectF(left + x * module, top + y * module, module, module));
}
