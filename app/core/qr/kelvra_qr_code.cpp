/*
 * Shows a text as a QR symbol on a rounded tile of fixed size. The text is encoded once, in the
 * constructor; each paint then draws the tile, the optional border and, on top, the stored matrix
 * inside the padding.
 */
#include "core/qr/kelvra_qr_code.h"

#include "platform/documents/qr_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kBorderOpacity = 0.45;
}

// The matrix is encoded from m_options, not from the moved-from parameter, so m_options must stay
// declared before m_matrix.
KelvraQrCode::KelvraQrCode(KelvraQrCodeOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_matrix(documents::QrMatrix::encode(m_options.data))
{
    // Rounded up so that a fractional size is not cut off: 180.5 gives a widget of 181.
    const int side = int(std::ceil(m_options.size));
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Código QR"));
}

QSize KelvraQrCode::sizeHint() const
{
    const int side = int(std::ceil(m_options.size));
    return {side, side};
}

QRectF KelvraQrCode::symbolBox() const
{
    const qreal p = m_options.padding;
    // A size of 200 with a padding of 16 leaves a square of 168 starting at (16, 16).
    return QRectF(0, 0, m_options.size, m_options.size).adjusted(p, p, -p, -p);
}

void KelvraQrCode::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, m_options.size, m_options.size);
    QPainterPath shape;
    const qreal half = ui::space::Hairline / 2.0;
    // A pen is centred on its path, so the inset of half a line keeps the whole border inside the
    // tile.
    shape.addRoundedRect(tile.adjusted(half, half, -half, -half), m_options.radius, m_options.radius);
    p.fillPath(shape, m_options.background);
    if (m_options.accent) {
        QColor border = *m_options.accent;
        // Replaces whatever alpha the accent colour came with.
        border.setAlphaF(float(kBorderOpacity));
        p.setPen(QPen(border, ui::space::Hairline));
        p.drawPath(shape);
    }
    documents::QrPainter{m_options.foreground}.paint(p, symbolBox(), m_matrix);
}

} // namespace kelvra

#include "moc_kelvra_qr_code.cpp"
