/*
 * Paints a progress ring in layers: track, blurred glow, gradient arc and end dot. paint() takes
 * the glow from cachedGlow(), which calls glow() on a miss and keeps the image in a cache shared
 * by all painters. The arc, the glow and the dot use the same radius and the same cap on progress,
 * so they stay aligned. Painters are small values that can be rebuilt for each frame, as the
 * costly image lives outside them.
 */
#include "features/screens/simulations/widgets/shared/sim_ring_painter.h"

#include "platform/async/memory_relief.h"
#include "core/motion/sim_motion.h"
#include "platform/ui/canvas.h"
#include "platform/ui/shadow_painter.h"

#include <QCache>
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {
// The glow is blurred at half resolution: a soft shape loses nothing by it and the blur
// costs a quarter.
constexpr qreal kGlowScale = 0.5;
constexpr int kQtDegrees = 16;       // drawArc's angle unit: 1/16 of a degree
constexpr int kTopDegrees = 90;      // 12 o'clock, counter-clockwise from 3 o'clock
constexpr qreal kFullTurnDegrees = 360;

// Scales the alpha the colour already has, so a half-transparent colour at 0.5 ends at 0.25.
QColor ringWithAlpha(QColor c, double opacity)
{
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QRectF ringCircle(const QSizeF &size, qreal radius)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// Clockwise from the top over the progress, in drawArc's units.
int ringSpan(double progress)
{
    // Negative spans run clockwise in drawArc. Progress 0.25 gives -1440, and anything above 1
    // stops at a full turn of -5760.
    return -int(std::lround(kFullTurnDegrees * std::min(progress, 1.0) * kQtDegrees));
}
} // namespace

SimRingPainter::SimRingPainter(double progress, QColor color, qreal strokeWidth)
    : m_progress(progress), m_color(std::move(color)), m_stroke(strokeWidth)
{
}

bool SimRingPainter::shouldRepaint(const SimRingPainter &previous) const
{
    return previous.m_progress != m_progress || previous.m_color != m_color || previous.m_stroke != m_stroke;
}

QPointF SimRingPainter::endPoint(const QSizeF &size) const
{
    // With y growing downwards a larger angle moves clockwise, and the quarter turn taken off
    // starts it at the top. Progress 0.25 gives angle 0, the 3 o'clock point.
    const double angle = 2 * std::numbers::pi * std::min(m_progress, 1.0) - std::numbers::pi / 2;
    const qreal r = radiusFor(size.width());
    return {size.width() / 2 + r * std::cos(angle), size.height() / 2 + r * std::sin(angle)};
}

namespace {
// Holds what the glow image depends on, with fractions scaled to integers so that equality and
// hash agree. Any new input to glow() must be added here, or an old image would be returned.
struct RingGlowKey {
    int side;
    int stroke100;
    int progress10000;
    QRgb color;
    int dpr100;
    friend bool operator==(const RingGlowKey &, const RingGlowKey &) = default;
    friend size_t qHash(const RingGlowKey &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.side, k.stroke100, k.progress10000, k.color, k.dpr100);
    }
};

// Pixels of cached glows (about 1 MB): a ring at rest repaints from its cached glow.
constexpr int kGlowCacheCost = 256 * 1024;
} // namespace

QImage SimRingPainter::cachedGlow(const QSizeF &size, qreal dpr) const
{
    static QCache<RingGlowKey, QImage> cache(kGlowCacheCost);
    // The static initialiser registers the clearing callback once, however many painters use the
    // cache.
    [[maybe_unused]] static const bool relieved = (memory_relief::add([] { cache.clear(); }), true);
    const RingGlowKey key{int(std::lround(size.width())), int(std::lround(m_stroke * 100)),
                          int(std::lround(std::min(m_progress, 1.0) * 10000)), m_color.rgba(), int(std::lround(dpr * 100))};
    if (const QImage *hit = cache.object(key))
        return *hit;
    auto *image = new QImage(glow(size, dpr));
    // Copied before the insert: the cache owns the pointer from then on and deletes an image at
    // once if its cost is above the limit. The copy shares the pixels.
    const QImage out = *image;
    // The cost is the pixel count: a 120 px ring at ratio 1 has an image of 78 by 78, so 6084.
    cache.insert(key, image, int(image->width() * image->height()));
    return out;
}

QImage SimRingPainter::glow(const QSizeF &size, qreal dpr) const
{
    const qreal scale = kGlowScale * dpr;
    // Three sigmas give an 18 px margin on each side, room for the blur to fade out before the
    // image's edge.
    const qreal reach = std::ceil(3 * kGlowSigma);
    QImage alpha(QSize(int(std::ceil((size.width() + 2 * reach) * scale)), int(std::ceil((size.height() + 2 * reach) * scale))),
                 QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(reach, reach);
        p.setPen(QPen(Qt::black, m_stroke, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ringCircle(size, radiusFor(size.width())), kTopDegrees * kQtDegrees, ringSpan(m_progress));
    }
    ui::blurAlpha(alpha, kGlowSigma * scale);
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    // The whole image gets the glow colour, then DestinationIn keeps it in proportion to the
    // blurred alpha.
    out.fill(ringWithAlpha(m_color, kGlowOpacity));
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return out;
}

void SimRingPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const qreal r = radiusFor(size.width());
    const QRectF circle = ringCircle(size, r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(sim_motion::kTrack, m_stroke));
    painter.drawEllipse(circle);
    // The glow and the end dot belong to the arc, so an empty ring must stop here, after restoring
    // the painter.
    if (m_progress <= 0) {
        painter.restore();
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal reach = std::ceil(3 * kGlowSigma);
    // Bilinear through the painter's transform: a smooth rescale of the image would go
    // through Qt's threaded scaler, costlier than the whole ring.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shifts the image's margin outside the ring's box; the scale then undoes the reduced
    // resolution. At ratio 2 the factor is 1, at ratio 1 it is 2.
    painter.translate(-reach, -reach);
    painter.scale(1 / (kGlowScale * dpr), 1 / (kGlowScale * dpr));
    painter.drawImage(QPointF(0, 0), cachedGlow(size, dpr));
    painter.restore();

    // The gradient starts at 9 o'clock and its colours run clockwise over a whole turn.
    const QConicalGradient sweep = ui::canvas::sweepGradient(
        circle.center(), std::numbers::pi, 3 * std::numbers::pi,
        {{0, ringWithAlpha(m_color, kGradientFrom)}, {kGradientHold, m_color}, {1, m_color}});
    // The arc starts a quarter into the sweep, where an opaque colour has an opacity of about
    // 0.80, and reaches full colour 0.35 of a turn past the top.
    painter.setPen(QPen(QBrush(sweep), m_stroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(circle, kTopDegrees * kQtDegrees, ringSpan(m_progress));

    painter.setPen(Qt::NoPen);
    painter.setBrush(ringWithAlpha(Qt::white, kDotOpacity));
    // For a stroke of 10 the dot is 6.4 across, so it stays within the arc's round cap.
    const qreal dot = kDotRadius * m_stroke;
    painter.drawEllipse(endPoint(size), dot, dot);
    painter.restore();
}

} // namespace kelvra
