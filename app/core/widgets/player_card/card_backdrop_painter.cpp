/*
 * Paints the background of a card in layers, from a skin that supplies the colour, the motif and
 * the elite flag. The motif is drawn into an offscreen image so that it can be faded without
 * touching what lies below; aura, foil, the optional holographic sheen, vignette and frame then go
 * straight onto the card. The layer methods that read the skin do not check it, so they rely on
 * paint having returned early when it is null. A second, independent painter draws a halo of two
 * arcs and two ticks around a centre.
 */
#include "core/widgets/player_card/card_backdrop_painter.h"

#include "core/widgets/profile_cover/profile_cover_view.h" // relativeLuminance
#include "core/widgets/player_card/card_seeded_random.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {

constexpr double kBdPi = std::numbers::pi;
// The motif fades out by this share of the card's height; nothing of it shows below.
constexpr double kBdMotifShown = 0.56;

// Replaces the colour's alpha and does not multiply it, so an alpha already in the colour is lost.
// The clamp keeps computed values within the range setAlphaF accepts.
QColor bdAlpha(QColor c, double a)
{
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

// Also clears the brush, so shapes drawn next are outlines only; code that fills afterwards has to
// set its own brush.
void bdStroke(QPainter &p, const QColor &c, double width, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(c, width);
    pen.setJoinStyle(join);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void bdGrade(QPainter &p, const QColor &primary, double w, double h)
{
    constexpr double step = 20;
    // Every fifth line is stronger. At a width of 330, k runs from 0 to 16 and the strong lines
    // fall at 0, 100, 200 and 300.
    for (int k = 0; step * k <= w; ++k) {
        const bool major = k % 5 == 0;
        bdStroke(p, bdAlpha(primary, major ? 0.17 : 0.075), major ? 1.2 : 1.0);
        p.drawLine(QPointF(step * k, 0), QPointF(step * k, h));
    }
    for (int k = 0; step * k <= h; ++k) {
        const bool major = k % 5 == 0;
        bdStroke(p, bdAlpha(primary, major ? 0.17 : 0.075), major ? 1.2 : 1.0);
        p.drawLine(QPointF(0, step * k), QPointF(w, step * k));
    }
}

void bdParabolas(QPainter &p, const QColor &primary, double w, double h)
{
    for (int i = 0; i < 9; ++i) {
        // The baselines go from 0.1 h for the first arch to 0.94 h for the ninth, and the ends lie
        // 24 outside the card, out of sight. A quadratic curve rises to half the height of its
        // control point, so the first arch peaks 35 above its baseline and the last 75.
        const double y = (0.1 + 0.105 * i) * h;
        QPainterPath arch(QPointF(-24, y));
        arch.quadTo(QPointF(w / 2, y - (70 + 10 * i)), QPointF(w + 24, y));
        bdStroke(p, bdAlpha(primary, 0.16 - 0.011 * i), i % 2 == 0 ? 1.3 : 0.9);
        p.drawPath(arch);
    }
}

// Where the motif shows, and a margin wider than any stroke: the long rays and facets
// are cut to it before they are drawn, since the raster engine walks a shape's whole
// extent, far outside the card, and the cut edges lie in the margin, out of sight.
QPolygonF bdVisible(double w, double h)
{
    constexpr double margin = 4;
    return QPolygonF(QRectF(-margin, -margin, w + 2 * margin, kBdMotifShown * h + 2 * margin));
}

void bdRaios(QPainter &p, const QColor &primary, double w, double h)
{
    const QPointF c(w / 2, 0.26 * h);
    const double len = 1.35 * h;
    const QPolygonF area = bdVisible(w, h);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 32; ++i) {
        const double a = 2 * kBdPi * i / 32;
        // Rays start every 0.0625 pi and are 0.0325 pi wide, so the gaps are slightly narrower
        // than the rays.
        const double b = a + 0.0325 * kBdPi;
        const QPolygonF ray{c, c + len * QPointF(std::cos(a), std::sin(a)), c + len * QPointF(std::cos(b), std::sin(b))};
        QPainterPath shown;
        shown.addPolygon(ray.intersected(area));
        shown.closeSubpath();
        p.fillPath(shown, bdAlpha(primary, i % 2 == 0 ? 0.055 : 0.022));
    }
}

QPolygonF bdHexagon(QPointF centre, double r)
{
    QPolygonF hex;
    // The first corner is straight up, since y grows downwards, which makes the hexagon sqrt(3) *
    // r wide and lets rows interlock.
    for (int k = 0; k < 6; ++k) {
        const double a = k * kBdPi / 3 - kBdPi / 2;
        hex << centre + r * QPointF(std::cos(a), std::sin(a));
    }
    return hex;
}

void bdHexagonos(QPainter &p, const QColor &primary, double w, double h)
{
    constexpr double r = 24;
    constexpr double rowStep = 36;
    // With r = 24 a cell is about 41.6 wide and rows are 1.5 * r = 36 apart. Odd rows shift by
    // half a cell, so neighbours share their edges; changing r alone would break the fit.
    const double s = std::sqrt(3.0) * r;
    CardSeededRandom rng(29);
    const int rows = int(std::ceil(h / rowStep));
    const int cols = int(std::ceil(w / s));
    // Counting up to and including rows and cols covers the far edges: a height of 420 gives rows
    // = 12, and the thirteenth row is centred at 432.
    for (int row = 0; row <= rows; ++row) {
        for (int col = 0; col <= cols; ++col) {
            // A skipped cell takes one number from the generator and a drawn one takes two, so
            // moving or adding a draw alters the pattern after it.
            if (rng.uniform() < 0.1)
                continue;
            const QPointF centre(col * s + (row % 2 ? s / 2 : 0), rowStep * row);
            bdStroke(p, bdAlpha(primary, 0.1), 1.0, Qt::RoundJoin);
            p.drawPolygon(bdHexagon(centre, r));
            if (rng.uniform() < 0.1) {
                bdStroke(p, bdAlpha(primary, 0.13), 0.9);
                p.drawEllipse(centre, 10.56, 10.56);
            }
        }
    }
}

void bdFacetas(QPainter &p, const QColor &primary, double w, double h)
{
    const QPointF c(0.5 * w, 0.26 * h);
    CardSeededRandom rng(7);
    double lengths[15];
    // All lengths are drawn before any facet, because each facet needs its own and the next one's.
    // The index wraps at 15, so the last facet closes against the first and neighbours meet along
    // a common edge.
    for (double &len : lengths)
        len = (0.62 + 0.55 * rng.uniform()) * h;
    const QPolygonF area = bdVisible(w, h);
    for (int i = 0; i < 15; ++i) {
        const double a = 2 * kBdPi * i / 15 - 0.4;
        const double b = 2 * kBdPi * (i + 1) / 15 - 0.4;
        const QPolygonF facet = QPolygonF{c, c + lengths[i] * QPointF(std::cos(a), std::sin(a)),
                                          c + lengths[(i + 1) % 15] * QPointF(std::cos(b), std::sin(b))}
                                    .intersected(area);
        QPen pen(bdAlpha(primary, 0.05), 0.8);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(bdAlpha(primary, i % 2 == 0 ? 0.035 : 0.012));
        // A triangle cut by a rectangle stays convex, as drawConvexPolygon requires.
        p.drawConvexPolygon(facet);
    }
}

void bdOrbitas(QPainter &p, const LeagueSkin &skin, double w, double h)
{
    for (int i = 0; i < 5; ++i) {
        // Saved and restored for each ellipse, so that the shifts and rotations do not add up. The
        // angle is worked out in radians and turned into degrees for rotate: i = 1 gives 36 +
        // 20.05, about 56 degrees.
        p.save();
        p.translate(0.5 * w, 0.28 * h);
        p.rotate((i * kBdPi / 5 + 0.35) * 180 / kBdPi);
        const double ew = 230 + 78 * i;
        const double eh = 96 + 30 * i;
        bdStroke(p, bdAlpha(skin.primary, 0.13 - 0.015 * i), 1.0);
        p.drawEllipse(QRectF(-ew / 2, -eh / 2, ew, eh));
        p.restore();
    }
    CardSeededRandom rng(13);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 54; ++i) {
        // Each draw has its own statement, which fixes their order; C++ does not fix it between
        // the arguments of one call.
        const double x = w * rng.uniform();
        const double y = h * rng.uniform();
        const double radius = 0.7 + 1.5 * rng.uniform();
        const QColor base = rng.coin() ? QColor::fromRgba(0xFFECC855) : skin.highlight;
        const double alpha = 0.1 + 0.28 * rng.uniform();
        p.setBrush(bdAlpha(base, alpha));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
}

} // namespace

bool CardBackdropPainter::shouldRepaint(const CardBackdropPainter &previous) const
{
    // With a skin missing on either side, only two nulls count as equal. Otherwise the tier stands
    // for the whole look, so two skins of one tier do not cause a repaint even if other fields
    // differ.
    if (!skin || !previous.skin)
        return skin != previous.skin;
    return previous.skin->tier != skin->tier;
}

void CardBackdropPainter::paint(QPainter &p, QSizeF size) const
{
    if (!skin)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Foil and orbits reach beyond the card and are cut here. Intersecting keeps a clip the caller
    // has already set.
    p.setClipRect(QRectF(QPointF(), size), Qt::IntersectClip);
    motifLayer(p, size);
    aura(p, size);
    foil(p, size);
    if (skin->elite)
        holographic(p, size);
    vignette(p, size);
    innerFrame(p, size);
    p.restore();
}

void CardBackdropPainter::motifLayer(QPainter &p, QSizeF size) const
{
    // The offscreen layer at the device's density, so an export at 3× stays sharp, and
    // only as tall as the motif shows.
    const QTransform world = p.worldTransform();
    // The determinant is the factor by which areas grow, so its root is the linear scale: a
    // painter scaled by 3 has determinant 9 and gives 3, and a rotation alone gives 1. A card of
    // 300 by 420 then gets a layer of 900 by 706. The scale is not allowed below 1.
    const double scale = std::max(1.0, std::sqrt(std::abs(world.determinant())));
    QImage layer(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(kBdMotifShown * size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is drawn onto the card.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(scale, scale);
        motif(lp, size);
        // DestinationIn keeps the motif's colours and multiplies their alpha by that of the fill,
        // so only the alpha of the fade's stops matters. The gradient spans the full card height,
        // not the layer's, which lets the stops be shares of the card.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, size.height());
        fade.setColorAt(0, QColor(0, 0, 0, 115)); // 0.45
        fade.setColorAt(0.24, QColor(0, 0, 0, 255));
        fade.setColorAt(kBdMotifShown, QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        lp.fillRect(QRectF(QPointF(), size), fade);
    }
    // The target comes from the layer's rounded-up pixel size and not from the card's, so no pixel
    // is stretched: 706 rows at scale 3 cover 235.33.
    p.drawImage(QRectF(QPointF(), QSizeF(layer.size()) / scale), layer);
}

void CardBackdropPainter::motif(QPainter &p, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    switch (skin->motif) {
    case CardMotif::grade:
        bdGrade(p, skin->primary, w, h);
        break;
    case CardMotif::parabolas:
        bdParabolas(p, skin->primary, w, h);
        break;
    case CardMotif::raios:
        bdRaios(p, skin->primary, w, h);
        break;
    case CardMotif::hexagonos:
        bdHexagonos(p, skin->primary, w, h);
        break;
    case CardMotif::facetas:
        bdFacetas(p, skin->primary, w, h);
        break;
    case CardMotif::orbitas:
        bdOrbitas(p, *skin, w, h);
        break;
    }
}

void CardBackdropPainter::aura(QPainter &p, QSizeF size) const
{
    const double w = size.width();
    const QPointF centre(w / 2, 0.29 * size.height());
    // Twice the gradient's radius of 0.62 w, so the square just encloses the glow.
    const double side = 1.24 * w;
    const double l = ProfileCoverView::relativeLuminance(skin->primary);
    QRadialGradient g(centre, 0.62 * w);
    // Brighter colours get a weaker glow: the alpha is 0.24 at luminance 0, 0.18 at 0.5 and 0.12
    // at 1.
    g.setColorAt(0, bdAlpha(skin->primary, 0.24 - 0.12 * l));
    g.setColorAt(1, bdAlpha(skin->primary, 0));
    p.fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), g);
}

void CardBackdropPainter::foil(QPainter &p, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    QPolygonF quad{QPointF(-0.12 * w, 0.02 * h), QPointF(0.52 * w, -0.12 * h), QPointF(1.02 * w, 0.16 * h),
                   QPointF(0.2 * w, 0.62 * h)};
    const QRectF box = quad.boundingRect();
    // The sheen runs across the quad's bounding box, whose corners lie partly outside the card.
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, bdAlpha(Qt::white, 0.055));
    g.setColorAt(0.5, bdAlpha(Qt::white, 0.012));
    g.setColorAt(1, bdAlpha(Qt::white, 0));
    QPainterPath path;
    path.addPolygon(quad);
    path.closeSubpath();
    p.fillPath(path, g);
}

void CardBackdropPainter::holographic(QPainter &p, QSizeF size)
{
    QLinearGradient g(QPointF(size.width(), 0), QPointF(0, size.height()));
    const QColor pink = QColor::fromRgba(0xFFFF4FD8);
    // The first and last stops have alpha 0 and the gradient holds them outwards, so the top right
    // and bottom left corners stay clear.
    g.setColorAt(0.08, bdAlpha(pink, 0));
    g.setColorAt(0.3, bdAlpha(pink, 0.075));
    g.setColorAt(0.5, bdAlpha(QColor::fromRgba(0xFF4FF0FF), 0.075));
    g.setColorAt(0.7, bdAlpha(QColor::fromRgba(0xFFFFD84F), 0.055));
    g.setColorAt(0.94, bdAlpha(pink, 0));
    p.fillRect(QRectF(QPointF(), size), g);
}

void CardBackdropPainter::vignette(QPainter &p, QSizeF size)
{
    const QRectF r(QPointF(), size);
    // On a card of 300 by 420 the radius is 285 and darkening starts 148 from the centre, so the
    // middle of the long sides stays almost clear, while the corners, 258 away, reach an alpha of
    // about 0.34.
    QRadialGradient g(r.center(), 0.95 * std::min(size.width(), size.height()));
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.52, QColor(0, 0, 0, 0));
    g.setColorAt(1, bdAlpha(Qt::black, 0.42));
    g.setSpread(QGradient::PadSpread);
    p.fillRect(r, g);
}

void CardBackdropPainter::innerFrame(QPainter &p, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    bdStroke(p, bdAlpha(skin->primary, 0.28), 1.0);
    p.drawRoundedRect(QRectF(QPointF(10, 10), QPointF(w - 10, h - 10)), 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(bdAlpha(skin->primary, 0.75));
    // The studs sit at 26 = 10 + 16, the frame's inset plus its corner radius, where the straight
    // edge begins; they have to move if either changes.
    for (const QPointF &stud : {QPointF(26, 10), QPointF(w - 26, 10), QPointF(26, h - 10), QPointF(w - 26, h - 10)}) {
        p.save();
        p.translate(stud);
        p.rotate(45);
        p.drawRect(QRectF(-4.5, -4.5, 9, 9));
        p.restore();
    }
}

void CardHaloPainter::paint(QPainter &p, QSizeF size) const
{
    const QPointF c(size.width() / 2, size.height() / 2);
    const double r = std::min(size.width(), size.height()) / 2 - 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen arc(bdAlpha(color, 0.42), 1.4);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt's angles run counter-clockwise in sixteenths of a degree; ours clockwise in radians.
    const auto deg16 = [](double rad) { return int(std::lround(-rad * 180 / kBdPi * 16)); };
    // The first arc starts 55 degrees above the right-hand point and runs 110 degrees clockwise:
    // -0.9599 becomes 880 and the span 1.9199 becomes -1760. The second mirrors it on the left,
    // which leaves gaps of 70 degrees at the top and bottom.
    p.drawArc(box, deg16(-0.9599), deg16(1.9199));
    p.drawArc(box, deg16(2.1817), deg16(1.9199));
    QPen tick(color, 2.0);
    tick.setCapStyle(Qt::RoundCap);
    p.setPen(tick);
    // One tick crosses the middle of each arc, reaching 5 inwards and 4 outwards from it.
    for (const double a : {0.0, kBdPi}) {
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + (r - 5) * dir, c + (r + 4) * dir);
    }
    p.restore();
}

} // namespace kelvra
