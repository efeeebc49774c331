/*
 * Strokes a track circle and a progress arc on the same centred circle, restoring the caller's
 * painter state afterwards.
 */
#include "features/user/presentation/stages/ring_painter.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace kelvra::stage {

namespace {
constexpr qreal kRingTrackAlpha = 0.08;
constexpr double kFullTurn = 360;
constexpr double kTop = 90;   // Qt's angles run counter-clockwise from three o'clock
constexpr int kSixteenths = 16; // Qt's arc angles are in sixteenths of a degree
} // namespace

// The stroke lies half outside its circle, so a full stroke width comes off the side: 100 × 120
// gives (100 - 9) / 2 = 45.5, with the outer edge at 50. Sizes below the stroke give 0.
qreal RingPainter::radiusFor(const QSizeF &size)
{
    return std::max<qreal>(0, (std::min(size.width(), size.height()) - kStroke) / 2);
}

double RingPainter::sweepDegrees() const
{
    return m_progress > 0 ? std::min(m_progress, 1.0) * kFullTurn : 0;
}

void RingPainter::paint(QPainter &p, const QSizeF &size) const
{
    const qreal side = std::min(size.width(), size.height());
    const QRectF square((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    const qreal r = radiusFor(size);
    const QRectF circle(square.center().x() - r, square.center().y() - r, 2 * r, 2 * r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::withAlpha(stage_palette::Tint, kRingTrackAlpha), kStroke));
    p.drawEllipse(circle);
    if (const double sweep = sweepDegrees(); sweep > 0) {
        QLinearGradient gold(square.topLeft(), square.bottomRight());
        gold.setColorAt(0, stage_palette::GoldLine);
        gold.setColorAt(1, stage_palette::GoldEnd);
        QPen arc(QBrush(gold), kStroke);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // Negative spans run clockwise in Qt. Progress 0.25 sweeps 90 degrees, so the arc starts
        // at 1440 and spans -1440, ending at three o'clock.
        p.drawArc(circle, int(kTop * kSixteenths), -int(sweep * kSixteenths));
    }
    p.restore();
}

} // namespace kelvra::stage
