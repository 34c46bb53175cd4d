#pragma once
#include "theme/theme.h"
#include <QColor>
#include <QList>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QString>

// A QR code of `text`, drawn module by module from libqrencode's matrix with a quiet zone of
// four modules, scaled to the item's smaller side.
class QrCode : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY colorsChanged)
    Q_PROPERTY(QColor background MEMBER m_background NOTIFY colorsChanged)
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)
public:
    explicit QrCode(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Modules per side, without the quiet zone; 0 when the text could not be encoded.
    int modules() const { return int(m_matrix.size()); }

    // Rows of dark (true) and light modules for `text` (UTF-8, error correction level M).
    static QList<QList<bool>> encode(const QString &text);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorsChanged();

private:
    QString m_text;
    QList<QList<bool>> m_matrix;
    // Dark modules on white paper in either theme: readers expect them.
    QColor m_color = Theme::instance()->onPaper();
    QColor m_background = Theme::instance()->paper();
};
