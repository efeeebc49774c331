/*
 * Draws the avatar frames with QPainter, one function per frame, in logical pixels around c = (s /
 * 2, s / 2). paint picks the function and brackets it with save and restore, so the functions may
 * leave pens and brushes set. For a glow, a mask callback draws the shape into a blurred layer,
 * which is tinted with one colour or refilled with a gradient and drawn before the crisp shape it
 * belongs to. Angles are radians that grow clockwise from three o'clock, so -π / 2 is the top. A
 * caller that caches the picture asks shouldRepaint whether it is stale.
 */
#include "features/user/profile/widgets/header/avatar_frame_painters.h"

#include "core/user/league/league_skin.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {
namespace cv = ui::canvas;
constexpr double kFpFramePi = std::numbers::pi;
constexpr double kFpTurn = 2 * kFpFramePi;

double degrees(double d)
{
    return d * kFpFramePi / 180.0;
}

QPointF polarPoint(QPointF c, double angle, double radius)
{
    return c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

QRectF circleBox(QPointF c, double radius)
{
    return {c.x() - radius, c.y() - radius, 2 * radius, 2 * radius};
}

void strokeCircle(QPainter &p, QPointF c, double radius, const QPen &pen)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circleBox(c, radius));
}

// drawArc counts in sixteenths of a degree with positive angles counter-clockwise, unlike
// polarPoint, so both angles must pass through qtSixteenths.
void strokeArc(QPainter &p, QPointF c, double radius, double start, double sweep, const QPen &pen)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(circleBox(c, radius), cv::qtSixteenths(start), cv::qtSixteenths(sweep));
}

// Wide glows are blurred at half the target's resolution: a blur of sigma 5 and more has no
// detail that the full resolution would keep, and a quarter of the pixels is most of a frame's cost.
constexpr double kFpWideGlowSigma = 5;
constexpr double kFpWideGlowScale = 0.5;

// Sigma 5 itself counts as wide: at a scale of 2, a sigma of 5 or 7 gets a layer at scale 1, while
// the 2.5 of the sparks in paintEmber stays at 2.
double glowScale(double sigma, double scale)
{
    return sigma >= kFpWideGlowSigma ? scale * kFpWideGlowScale : scale;
}

// A shape blurred with a normal blur of sigma, filled with a brush (a shader) at an opacity.
// bounds: where the unblurred shape lies (the shader is evaluated only there and within the
// blur's reach of it; a sweep gradient costs an arc tangent per pixel).
void drawBlurredWith(QPainter &p, double side, double scale, double sigma, const QBrush &brush, double opacity,
                     const QRectF &bounds, const std::function<void(QPainter &)> &mask)
{
    cv::BlurredLayer layer = cv::blurredStroke(QSizeF(side, side), sigma, Qt::white, glowScale(sigma, scale), mask);
    {
        // The block ends this painter before the layer is drawn. SourceIn swaps the white for the
        // brush's colour and keeps the mask's alpha.
        QPainter fill(&layer.image);
        fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
        fill.scale(layer.scale, layer.scale);
        // After this shift the brush works in the square's own coordinates, so a gradient centred
        // on the square lines up with the mask although the layer extends by reach on every side.
        fill.translate(layer.reach, layer.reach);
        const QRectF whole(-layer.reach, -layer.reach, side + 2 * layer.reach, side + 2 * layer.reach);
        // A mask that draws outside bounds loses whatever lies farther than reach from them.
        const QRectF shaded = bounds.adjusted(-layer.reach, -layer.reach, layer.reach, layer.reach) & whole;
        fill.fillRect(shaded, brush);
        // Outside it the blurred mask is empty; clear what is left of the white.
        fill.setCompositionMode(QPainter::CompositionMode_Clear);
        const QRegion rest = QRegion(whole.toAlignedRect()).subtracted(QRegion(shaded.toAlignedRect()));
        for (const QRect &r : rest)
            fill.fillRect(r, Qt::transparent);
    }
    p.save();
    p.setOpacity(opacity);
    cv::drawBlurred(p, layer);
    p.restore();
}

void drawBlurredColour(QPainter &p, double side, double scale, double sigma, const QColor &colour,
                       const std::function<void(QPainter &)> &mask)
{
    cv::drawBlurred(p, cv::blurredStroke(QSizeF(side, side), sigma, colour, glowScale(sigma, scale), mask));
}

QPen roundPen(const QBrush &brush, double width)
{
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap);
}

// At a side of 144 the metal ring runs along radius 68 and covers 64 to 72, just touching the
// square's edge. The progress thread at radius 61 covers 60 to 62, which leaves a gap of 2 px.
void paintLeague(QPainter &p, double s, const AvatarFramePainter &f)
{
    const LeagueSkin &skin = LeagueSkin::of(f.tier);
    const QPointF c(s / 2, s / 2);
    const double r = (s - AvatarFramePainter::kRingWidth) / 2;
    const QColor dark = cv::mix(skin.primary, Qt::black, 0.35);
    // The sweep starts and ends on the highlight, so no seam shows at the top where it closes.
    const QConicalGradient metal = cv::sweepGradient(
        c, -kFpFramePi / 2, -kFpFramePi / 2 + kFpTurn,
        {{0, skin.highlight}, {0.3, skin.primary}, {0.55, dark}, {0.8, skin.primary}, {1.0, skin.highlight}});
    strokeCircle(p, c, r, QPen(QBrush(metal), AvatarFramePainter::kRingWidth));
    const double r2 = r - 7;
    strokeCircle(p, c, r2, QPen(cv::atOpacity(ui::color::PageBackground.color(), 0.6), 2));
    // Progress fills clockwise from the top: 0.25 reaches three o'clock, and values above 1 stop
    // at the full circle. For 0 or a NaN the comparison fails and just the track remains.
    if (f.progress > 0)
        strokeArc(p, c, r2, -kFpFramePi / 2, std::min(f.progress, 1.0) * kFpTurn, roundPen(skin.highlight, 2));
}

void paintPlain(QPainter &p, double s, double scale, const QColor &colour)
{
    const QPointF c(s / 2, s / 2);
    const double r = (s - AvatarFramePainter::kRingWidth) / 2;
    // The glow's stroke is wider than the ring, 12 px against 8, and goes first so that the ring
    // covers its middle.
    drawBlurredColour(p, s, scale, 5, cv::atOpacity(colour, 0.35), [&](QPainter &m) { strokeCircle(m, c, r, QPen(Qt::black, 12)); });
    strokeCircle(p, c, r, QPen(colour, AvatarFramePainter::kRingWidth));
    strokeCircle(p, c, r - 3, QPen(cv::atOpacity(Qt::white, 0.3), 1));
}

void paintHolo(QPainter &p, double s, double scale)
{
    const QPointF c(s / 2, s / 2);
    const double r = (s - AvatarFramePainter::kRingWidth) / 2;
    const QConicalGradient foil = cv::sweepGradient(c, 0, kFpTurn,
                                                    {{0, QColor(0xFFFF4FD8)},
                                                     {0.25, QColor(0xFF4FF0FF)},
                                                     {0.5, QColor(0xFFFFD84F)},
                                                     {0.75, QColor(0xFFFF5FA2)},
                                                     {1.0, QColor(0xFFFF4FD8)}});
    // The box grows by 7, half of the mask's 14 px pen, because circleBox ends at the stroke's
    // centre line.
    drawBlurredWith(p, s, scale, 7, QBrush(foil), 0.5, circleBox(c, r).adjusted(-7, -7, 7, 7),
                    [&](QPainter &m) { strokeCircle(m, c, r, QPen(Qt::black, 14)); });
    strokeCircle(p, c, r, QPen(QBrush(foil), AvatarFramePainter::kRingWidth));
    strokeCircle(p, c, r - 3, QPen(cv::atOpacity(Qt::white, 0.35), 1));
}

void paintComet(QPainter &p, double s, double scale, const QColor &colour)
{
    // In degrees the tail starts at -290 and sweeps 200, so it ends at -90, the top, where the
    // head is drawn. Changing one of the two constants alone parts the tail from its head.
    constexpr double kFpTailStart = -5.061454830783555;
    constexpr double kFpTailSweep = 3.490658503988659;
    const QPointF c(s / 2, s / 2);
    const double r = (s - AvatarFramePainter::kRingWidth) / 2;
    strokeCircle(p, c, r, QPen(cv::atOpacity(ui::color::Hairline.color(), 0.7), AvatarFramePainter::kRingWidth));
    const QConicalGradient tail =
        cv::sweepGradient(c, kFpTailStart, kFpTailStart + kFpTailSweep, {{0, cv::atOpacity(colour, 0)}, {1, colour}});
    strokeArc(p, c, r, kFpTailStart, kFpTailSweep, roundPen(QBrush(tail), AvatarFramePainter::kRingWidth));
    const QPointF head = polarPoint(c, -kFpFramePi / 2, r);
    drawBlurredColour(p, s, scale, 6, cv::atOpacity(colour, 0.55), [&](QPainter &m) {
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        m.drawEllipse(head, 11.2, 11.2);
    });
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(head, 6.0, 6.0);
}

void paintAurora(QPainter &p, double s, double scale)
{
    struct Veil {
        QRgb colour;
        double start;
        double sweep;
    };
    // The veils run from -200 to -30, -90 to 100 and 30 to 200 degrees. Neighbours overlap by 60,
    // 70 and 40 degrees, so together they close the circle, and as each is clear at both ends the
    // colours blend into one another.
    constexpr Veil kVeils[] = {{0xFF4CAF50, -200, 170}, {0xFF29B6F6, -90, 190}, {0xFFD66BFF, 30, 170}};
    const QPointF c(s / 2, s / 2);
    const double r = (s - AvatarFramePainter::kRingWidth) / 2;
    strokeCircle(p, c, r, QPen(cv::atOpacity(ui::color::Hairline.color(), 0.6), AvatarFramePainter::kRingWidth));
    for (const Veil &v : kVeils) {
        const QColor colour = QColor::fromRgba(v.colour);
        const double start = degrees(v.start);
        const double sweep = degrees(v.sweep);
        const QConicalGradient shader = cv::sweepGradient(
            c, start, start + sweep, {{0, cv::atOpacity(colour, 0)}, {0.5, colour}, {1, cv::atOpacity(colour, 0)}});
        // The path is needed just for its bounding box, which confines the costly gradient fill to
        // the part of the square this arc crosses.
        QPainterPath arc;
        arc.arcMoveTo(circleBox(c, r), cv::qtDegrees(start));
        arc.arcTo(circleBox(c, r), cv::qtDegrees(start), cv::qtDegrees(sweep));
        drawBlurredWith(p, s, scale, 7, QBrush(shader), 1, arc.boundingRect().adjusted(-7, -7, 7, 7),
                        [&](QPainter &m) { strokeArc(m, c, r, start, sweep, roundPen(Qt::black, 14)); });
        strokeArc(p, c, r, start, sweep, roundPen(QBrush(shader), AvatarFramePainter::kRingWidth));
    }
}

void paintEmber(QPainter &p, double s, double scale)
{
    const QPointF c(s / 2, s / 2);
    const double r = s / 2 - 4.4;
    const QConicalGradient fire = cv::sweepGradient(c, -kFpFramePi / 2, -kFpFramePi / 2 + kFpTurn,
                                                    {{0, QColor(0xFFFFA726)},
                                                     {1.0 / 3, QColor(0xFFEF5350)},
                                                     {2.0 / 3, QColor(0xFFECC855)},
                                                     {1.0, QColor(0xFFFFA726)}});
    strokeCircle(p, c, r, QPen(QBrush(fire), 6));
    QPainterPath flames;
    // Eighteen tongues stand 20 degrees apart, each 14 wide at the base. The even count lets tall
    // and short ones alternate all the way round.
    for (int i = 0; i < 18; ++i) {
        const double a = i * kFpTurn / 18;
        const double e = i % 2 == 0 ? 7.6 : 4.4;
        flames.moveTo(polarPoint(c, a - degrees(7), r));
        // The tip stands at 0.12 rad, about 6.9 degrees past the middle of the base, so the flames
        // lean clockwise. Tall tips reach r + 10 and short ones r + 6.8.
        flames.quadTo(polarPoint(c, a - degrees(1.4), r + 0.2 * e), polarPoint(c, a + 0.12, r + e + 2.4));
        flames.quadTo(polarPoint(c, a + degrees(7), r + 0.5 * e), polarPoint(c, a + degrees(7), r));
        flames.closeSubpath();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(fire));
    p.drawPath(flames);
    struct Spark {
        double angle;
        double lift;
        double size;
    };
    // A spark sits (0.4 * lift + 1.1) * 8 px inside r: 8.8, 12 and 10.4 for these three. The glow
    // and the core both compute this and must stay equal, or a core leaves its glow.
    constexpr Spark kSparks[] = {{-60, 0.0, 1.8}, {35, 1.0, 1.4}, {200, 0.5, 1.6}};
    // The three glows share colour and blur, so one blurred layer holds them all.
    drawBlurredColour(p, s, scale, 2.5, cv::atOpacity(ui::color::Gold.color(), 0.5), [&](QPainter &m) {
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        for (const Spark &k : kSparks)
            m.drawEllipse(polarPoint(c, degrees(k.angle), r - (0.4 * k.lift + 1.1) * 8), 2.2 * k.size, 2.2 * k.size);
    });
    p.setBrush(Qt::white);
    for (const Spark &k : kSparks)
        p.drawEllipse(polarPoint(c, degrees(k.angle), r - (0.4 * k.lift + 1.1) * 8), k.size, k.size);
}

void paintLaurel(QPainter &p, double s, const QColor &colour)
{
    const QPointF c(s / 2, s / 2);
    const double R = (s - AvatarFramePainter::kRingWidth) / 2 - 1;
    strokeCircle(p, c, R - 1.6, QPen(cv::atOpacity(colour, 0.45), 2));
    const QColor light = cv::mix(colour, Qt::white, 0.25);
    const QColor dark = cv::mix(colour, Qt::black, 0.3);
    const QRectF leaf(-7.6 / 2, -15.2 / 2, 7.6, 15.2);
    p.setPen(Qt::NoPen);
    for (const int side : {1, -1}) {
        for (int j = 0; j <= 8; ++j) {
            const double theta = side * (j / 8.0 * 2.55 + 0.28) + kFpFramePi / 2;
            p.save();
            p.translate(polarPoint(c, theta, R));
            // The leaf is drawn upright, so a turn by theta + π / 2 would lay it along the radius.
            // The extra 0.5 rad, mirrored by side, tilts its outer end along the branch towards
            // the top.
            p.rotate((theta + side * (kFpFramePi / 2 + 0.5)) * 180 / kFpFramePi);
            p.setBrush(j % 2 == 0 ? light : dark);
            p.drawEllipse(leaf);
            p.restore();
        }
    }
}

void paintOrbit(QPainter &p, double s, double scale, const QColor &colour)
{
    struct Moon {
        double angle;
        double m;
    };
    constexpr Moon kMoons[] = {{-90, 5.5}, {30, 4.0}, {150, 3.0}};
    const QPointF c(s / 2, s / 2);
    const double r = (s - AvatarFramePainter::kRingWidth) / 2;
    strokeCircle(p, c, r, QPen(cv::atOpacity(colour, 0.4), 2.5));
    // All glows are drawn before the first moon, so none can tint a neighbouring moon.
    drawBlurredColour(p, s, scale, 5, cv::atOpacity(colour, 0.45), [&](QPainter &m) {
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::black);
        for (const Moon &moon : kMoons)
            m.drawEllipse(polarPoint(c, degrees(moon.angle), r), 2 * moon.m, 2 * moon.m);
    });
    p.setPen(Qt::NoPen);
    for (const Moon &moon : kMoons) {
        const QPointF at = polarPoint(c, degrees(moon.angle), r);
        p.setBrush(colour);
        p.drawEllipse(at, moon.m, moon.m);
        p.setBrush(cv::atOpacity(Qt::white, 0.85));
        p.drawEllipse(at - QPointF(0.3 * moon.m, 0.3 * moon.m), 0.35 * moon.m, 0.35 * moon.m);
    }
}
} // namespace

// scale resizes nothing: the painter must already map logical to device pixels, and the value just
// sets the resolution of the blurred layers.
void AvatarFramePainter::paint(QPainter &painter, double side, double scale) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (frame) {
    case AvatarFrame::nivel: break; // the level ring draws itself
    case AvatarFrame::liga: paintLeague(painter, side, *this); break;
    case AvatarFrame::aro: paintPlain(painter, side, scale, color); break;
    case AvatarFrame::holo: paintHolo(painter, side, scale); break;
    case AvatarFrame::cometa: paintComet(painter, side, scale, color); break;
    case AvatarFrame::aurora: paintAurora(painter, side, scale); break;
    case AvatarFrame::brasa: paintEmber(painter, side, scale); break;
    case AvatarFrame::laurel: paintLaurel(painter, side, color); break;
    case AvatarFrame::orbita: paintOrbit(painter, side, scale, color); break;
    }
    painter.restore();
}

// Compares just the inputs that the frame's painter reads; a painter that starts to use another
// field needs it added here, or cached pictures go stale. Side and scale are not compared, so
// whoever keeps a picture has to check those too.
bool AvatarFramePainter::shouldRepaint(const AvatarFramePainter &previous) const
{
    if (previous.frame != frame)
        return true;
    switch (frame) {
    case AvatarFrame::liga: return previous.tier != tier || previous.progress != progress;
    case AvatarFrame::aro:
    case AvatarFrame::cometa:
    case AvatarFrame::laurel:
    case AvatarFrame::orbita: return previous.color != color;
    case AvatarFrame::nivel:
    case AvatarFrame::holo:
    case AvatarFrame::aurora:
    case AvatarFrame::brasa: return false;
    }
    return true;
}

} // namespace kelvra
