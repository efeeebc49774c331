/*
 * Formats a shortcut letter for the current platform and draws the spinner that replaces a glyph
 * while its action runs.
 */
#include "core/export/export_action_view.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kSpinnerStroke = 0.12; // of the box
constexpr int kSpinnerSweep = 270;     // degrees
constexpr int kSixteenths = 16;
constexpr int kFullTurn = 360;
} // namespace

QString shortcutChipText(QChar key)
{
#if defined(Q_OS_MACOS) || defined(Q_OS_IOS)
    return QStringLiteral("⌘ ") + key;
#else
    return QStringLiteral("Ctrl ") + key;
#endif
}

void paintExportSpinner(QPainter &painter, const QRectF &box, const QColor &color, qreal turn)
{
    const qreal side = std::min(box.width(), box.height());
    const qreal stroke = side * kSpinnerStroke;
    // The pen is centred on the ring's line, so the ring is inset by half a stroke to stay in the
    // box: a side of 22 gives a stroke of 2.64 and a ring of 19.36.
    const QRectF ring(box.center().x() - side / 2 + stroke / 2, box.center().y() - side / 2 + stroke / 2,
                      side - stroke, side - stroke);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // drawArc() counts sixteenths of a degree counter-clockwise, so the minus turns the arc
    // clockwise: a turn of 0.25 starts it at -1440, a quarter turn on.
    painter.drawArc(ring, -int(turn * kFullTurn * kSixteenths), kSpinnerSweep * kSixteenths);
    painter.restore();
}

} // namespace kelvra
