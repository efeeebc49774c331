/*
 * Paints an emblem's hexagon from back to front: glow, body, then frame, with a sheen on top for
 * high tiers. A single path from hexagon() serves the fill, the strokes, the sheen's clip and the
 * progress outline, and the glow is built from the same shape, so the layers line up. A locked
 * emblem leaves paint() early with a plain frame and the part of the outline that prefix() cuts
 * off. Blurred glows are kept in a static cache without a lock, so painting has to stay on one
 * thread.
 */
#include "core/widgets/achievements/emblem_hex_painter.h"

#include "platform/ui/shadow_painter.h"

#include <QConicalGradient>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <unordered_map>

namespace kelvra {

namespace {
constexpr double kHexCornerCut = 0.16;
constexpr qreal kHexGlowSigma = 8;
constexpr double kHexGlowAlpha = 0.45;
const QColor kHexLockedStroke{0xFF808080};
const QColor kHexLockedFrame{0xFF2E2E2E};
const QColor kHexBodyRim{0xFF1A1A1A};
const QColor kHexBodyCentre{0xFF242424};

// Linear blend per channel: t = 0 gives a and t = 1 gives b. A channel going from 36 to 255 at t =
// 0.22 ends near 84.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Sizes are kept in eighths of a pixel and the pixel ratio in hundredths, so that tiny
// floating-point differences share one image: widths 100.0 and 100.1 both become 800. The colour
// includes its alpha.
struct GlowKey {
    int w, h;
    QRgb color;
    int dpr;
    friend bool operator==(const GlowKey &, const GlowKey &) = default;
};

struct GlowKeyHash {
    size_t operator()(const GlowKey &k) const { return qHashMulti(0, k.w, k.h, k.color, k.dpr); }
};

// The glow image of a hexagon: the blurred shape in colour, with room for the blur.
QImage glowImage(const QSizeF &size, const QColor &color, qreal dpr)
{
    static std::unordered_map<GlowKey, QImage, GlowKeyHash> cache;
    const GlowKey key{int(size.width() * 8), int(size.height() * 8), color.rgba(), int(dpr * 100)};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    // Three sigmas, 24 px, leave room for the blur to fade out on each side. A 100 px shape at
    // ratio 2 gives an image of (100 + 48) * 2 = 296 pixels.
    const qreal pad = kHexGlowSigma * 3;
    QImage mask(QSize(qCeil((size.width() + 2 * pad) * dpr), qCeil((size.height() + 2 * pad) * dpr)), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(pad, pad);
        p.fillPath(EmblemHexPainter::hexagon(QRectF(QPointF(0, 0), size)), Qt::black);
    }
    // The mask is in device pixels, so the sigma is scaled too. The painter above is closed by its
    // block before the pixels are changed.
    ui::blurAlpha(mask, kHexGlowSigma * dpr);
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.drawImage(0, 0, mask);
        // SourceIn keeps the colour in proportion to the alpha already there, so the blurred mask
        // becomes a tinted glow and the mask's own colour does not matter.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), color);
    }
    // Set only after the tinting, which works in raw pixels; with the ratio set earlier, the
    // painter would scale the mask up.
    out.setDevicePixelRatio(dpr);
    // Clearing before the insert keeps the new image. The map grows to 65 entries at most and then
    // starts again with one.
    if (cache.size() > 64)
        cache.clear();
    cache.emplace(key, out);
    return out;
}
} // namespace

QPainterPath EmblemHexPainter::hexagon(const QRectF &rect)
{
    const QPointF c = rect.center();
    const qreal r = std::min(rect.width(), rect.height()) / 2;
    QPointF corner[6];
    for (int k = 0; k < 6; ++k) {
        // With y pointing down, -90 degrees is straight up and growing angles run clockwise. In a
        // 100 by 100 rect corner 0 is (50, 0) and corner 1 about (93.3, 25).
        const qreal theta = qDegreesToRadians(k * 60.0 - 90.0);
        corner[k] = c + r * QPointF(std::cos(theta), std::sin(theta));
    }
    // entry lies on the edge from the previous corner and exit on the edge to the next; (k + 5) %
    // 6 is k - 1 without going negative. With edges of 50 each cut is 8, which leaves 34 straight.
    const auto entry = [&](int k) { return corner[k] + (corner[(k + 5) % 6] - corner[k]) * kHexCornerCut; };
    const auto exit = [&](int k) { return corner[k] + (corner[(k + 1) % 6] - corner[k]) * kHexCornerCut; };
    QPainterPath path(entry(0));
    for (int k = 0; k < 6; ++k) {
        if (k > 0)
            path.lineTo(entry(k));
        path.quadTo(corner[k], exit(k));
    }
    path.closeSubpath();
    return path;
}

// Curves are flattened to line segments first, so lengths can be added up and cut. With two
// segments of 10 and a fraction of 0.75, 15 is left to draw: the first segment whole, then half of
// the second. The remainder carries over from one subpath to the next.
QPainterPath EmblemHexPainter::prefix(const QPainterPath &path, double fraction)
{
    const double f = std::clamp(fraction, 0.0, 1.0);
    QPainterPath out;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    if (polygons.isEmpty() || f <= 0)
        return out;
    qreal total = 0;
    for (const QPolygonF &poly : polygons)
        for (int i = 1; i < poly.size(); ++i)
            total += QLineF(poly[i - 1], poly[i]).length();
    qreal left = total * f;
    for (const QPolygonF &poly : polygons) {
        if (poly.isEmpty() || left <= 0)
            break;
        out.moveTo(poly.first());
        for (int i = 1; i < poly.size() && left > 0; ++i) {
            const QLineF seg(poly[i - 1], poly[i]);
            // A segment of zero length also takes this branch, so the division below has a
            // positive length.
            if (seg.length() <= left) {
                out.lineTo(poly[i]);
                left -= seg.length();
            } else {
                out.lineTo(seg.pointAt(left / seg.length()));
                left = 0;
            }
        }
    }
    return out;
}

// Covers all the fields paint() reads; a new field that changes the picture must be added here, or
// the old picture stays.
bool EmblemHexPainter::shouldRepaint(const EmblemHexPainter &old) const
{
    return tier != old.tier || accent != old.accent || locked != old.locked || progress != old.progress;
}

void EmblemHexPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const int n = tierLevel(tier);
    const qreal w = frameWidth(tier);
    const QColor tierCol = tierColor(tier);
    const QColor s = locked ? kHexLockedStroke : tierCol;
    // Half the stroke lies outside the path, so the inset is half the frame width plus 2 px of
    // air. A width of 4.5 gives 4.25 on each side.
    const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(w / 2 + 2, w / 2 + 2, -(w / 2 + 2), -(w / 2 + 2));
    const QPainterPath h = hexagon(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (!locked && n > 3) {
        QColor glow = s;
        glow.setAlphaF(kHexGlowAlpha);
        const qreal pad = kHexGlowSigma * 3;
        // Shifting by the same padding that glowImage adds puts the blurred hexagon exactly under
        // the frame. The glow can reach past the given size, where the painter's clip decides what
        // shows.
        painter.drawImage(frame.topLeft() - QPointF(pad, pad), glowImage(frame.size(), glow, painter.device()->devicePixelRatioF()));
    }

    const QColor f = locked ? kHexLockedFrame : accent;
    QRadialGradient body(frame.center(), frame.width() / 2);
    body.setColorAt(0, mix(kHexBodyCentre, f, 0.22));
    body.setColorAt(1, kHexBodyRim);
    painter.fillPath(h, body);

    if (locked) {
        painter.strokePath(h, QPen(kHexLockedFrame, w));
        if (progress > 0) {
            QPen pen(tierCol, w);
            pen.setCapStyle(Qt::RoundCap);
            // Drawn over the grey frame with the same width, so it covers it as progress grows.
            // The path starts just before the top corner and runs clockwise.
            painter.strokePath(prefix(h, progress), pen);
        }
        painter.restore();
        return;
    }

    const QRectF bounds = h.boundingRect();
    if (tier == EmblemTier::mitico) {
        // A clockwise turn from 3 o'clock; Qt's conical gradient turns the other way, so
        // its stops run backwards.
        QConicalGradient sweep(bounds.center(), 0);
        const QColor stops[] = {QColor(0xFFFF4FD8), QColor(0xFF4FF0FF), QColor(0xFFFFD84F), QColor(0xFFFF5FA2), QColor(0xFFFF4FD8)};
        // The stops land at 1, 0.75, 0.5, 0.25 and 0. The first and last colours are equal, so no
        // seam shows where the turn closes.
        for (int i = 0; i < 5; ++i)
            sweep.setColorAt(1.0 - i * 0.25, stops[i]);
        painter.strokePath(h, QPen(QBrush(sweep), w));
    } else {
        QLinearGradient metal(bounds.topLeft(), bounds.bottomRight());
        metal.setColorAt(0, mix(s, Qt::white, 0.45));
        metal.setColorAt(0.5, s);
        metal.setColorAt(1, mix(s, Qt::black, 0.30));
        painter.strokePath(h, QPen(QBrush(metal), w));
    }

    if (n >= 4) {
        // The clip keeps the sheen's rectangle inside the hexagon; restore() lifts it again. The
        // band runs diagonally, peaks at an alpha of 25 and fades out on both sides.
        painter.setClipPath(h);
        QLinearGradient sheen(bounds.topLeft(), bounds.bottomRight());
        sheen.setColorAt(0.25, QColor(255, 255, 255, 0));
        sheen.setColorAt(0.45, QColor(255, 255, 255, int(0.10 * 255)));
        sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
        painter.fillRect(bounds, sheen);
    }
    painter.restore();
}

} // namespace kelvra
