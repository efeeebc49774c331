/*
 * Draws the parts of a cartoon face as SVG fragments, in coordinates centred on x 50 with the
 * shoulders reaching down to y 100. Each function is pure: the same arguments give the same
 * markup, with no wrapping svg element. Where a part has variants, its index is split by remainder
 * and division into a kind and its sizes. The Ink passed in sets outlines and the monochrome look
 * through the small helpers at the top, and num() formats the computed coordinates. Later elements
 * cover earlier ones, so the order of concatenation matters.
 */
#include "local_backend/services/avatar_art/avatar_parts.h"

#include <QStringList>
#include <cmath>

namespace kelvra::backend::avatar_art {

namespace {

constexpr double kCx = 50;
constexpr double kEyeY = 45;
constexpr double kEyeDx = 9;

// A style without outline gets no stroke attributes at all. The scale thins the line for small
// details, such as 0.4 for a petal.
QString stroke(const Ink &ink, double scale = 1.0)
{
    if (ink.lineWidth <= 0)
        return {};
    return QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"")
        .arg(ink.line, num(ink.lineWidth * scale));
}

// In monochrome the given colour is dropped: hair and beard pass dark and turn black, the other
// callers turn white.
QString fillOf(const QString &colour, const Ink &ink, bool dark = false)
{
    if (ink.monochrome)
        return dark ? QStringLiteral("#111111") : QStringLiteral("#ffffff");
    return colour;
}

// Features such as eyes and mouth need a visible colour even in a style with no outline, which is
// where the fixed dark grey comes in.
QString dark(const Ink &ink)
{
    return ink.monochrome || ink.lineWidth > 0 ? ink.line : QStringLiteral("#2b2b2b");
}

// A line drawn whatever the style's outline width, for strokes that are the shape itself.
QString pen(const Ink &ink, double width)
{
    return QStringLiteral(" fill=\"none\" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\"").arg(dark(ink), num(width));
}

QString path(const QString &d, const QString &attrs)
{
    return QStringLiteral("<path d=\"%1\"%2/>").arg(d, attrs);
}

QString circle(double x, double y, double r, const QString &attrs)
{
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>").arg(num(x), num(y), num(r), attrs);
}

QString fillAttr(const QString &colour)
{
    return QStringLiteral(" fill=\"%1\"").arg(colour);
}

} // namespace

QString num(double v)
{
    // Rounds to a tenth and drops a needless decimal: 12.34 gives "12.3" and 45.0 gives "45". The
    // test for zero turns a negative zero, as from -0.04, into plain "0". QString::number ignores
    // the locale, so the separator is the point that SVG requires.
    const double r = std::round(v * 10.0) / 10.0;
    return QString::number(r == 0 ? 0.0 : r, 'f', (r == std::floor(r)) ? 0 : 1);
}

QString headShape(int index, const QString &skin, const Ink &ink)
{
    // Width, height and chin of the face, one set per variant.
    const double w = 21 + (index % 4) * 2.5;
    const double h = 25 - (index % 4) * 1.0 + (index / 4) * 1.5;
    // A larger chin value lifts the control points of the lower curves, which narrows the jaw. For
    // index 5 the half-width is 23.5, the height 25.5 and chin 10, so the controls sit at y 60.5
    // and the face ends at y 70.5.
    const double chin = 4 + (index % 3) * 3;
    const QString d = QStringLiteral("M%1 %2 Q%1 %3 %4 %5 Q%6 %3 %6 %2 Q%6 %7 %4 %7 Q%1 %7 %1 %2Z")
                          .arg(num(kCx - w), num(45), num(45 + h - chin), num(kCx), num(45 + h), num(kCx + w), num(45 - h));
    // The ears are centred on the sides of the face, so they follow its width, and they are drawn
    // over its edge.
    return path(d, fillAttr(fillOf(skin, ink)) + stroke(ink)) + circle(kCx - w, 47, 4, fillAttr(fillOf(skin, ink)) + stroke(ink))
        + circle(kCx + w, 47, 4, fillAttr(fillOf(skin, ink)) + stroke(ink));
}

QString body(int index, const QString &cloth, const Ink &ink)
{
    const QString f = fillAttr(fillOf(cloth, ink)) + stroke(ink);
    // The torso comes first, because the collar or neckline chosen below is laid over it.
    QString out = path(QStringLiteral("M14 100 Q16 76 38 72 L62 72 Q84 76 86 100Z"), f);
    switch (index % 3) {
    case 0: // collar points
        out += path(QStringLiteral("M40 72 L50 82 L45 88 Z M60 72 L50 82 L55 88 Z"), fillAttr(fillOf(QStringLiteral("#ffffff"), ink)) + stroke(ink, 0.7));
        break;
    case 1: // round neckline
        out += path(QStringLiteral("M40 72 Q50 84 60 72"), pen(ink, 2));
        break;
    default: // open front
        out += path(QStringLiteral("M44 72 L50 100 M56 72 L50 100"), pen(ink, 2)) + circle(52, 90, 1.2, fillAttr(dark(ink)));
        break;
    }
    return out;
}

QString hair(int index, const QString &colour, const Ink &ink)
{
    const QString f = fillAttr(fillOf(colour, ink, true)) + stroke(ink, 0.6);
    // Eight kinds times six lengths give 48 variants before they repeat. Index 19 is kind 3 with
    // length 2: a bun centred at y 12 with radius 8.
    const int kind = index % 8;
    const double len = (index / 8) % 6; // 0..5: how far the hair falls
    // Longer hair also stands a little higher, since y grows downwards: from 15 at length 0 to 12
    // at length 5.
    const double top = 15 - len * 0.6;
    switch (kind) {
    case 0: // short cap
        return path(QStringLiteral("M27 42 Q26 %1 50 %1 Q74 %1 73 42 Q66 %2 50 %3 Q34 %2 27 42Z").arg(num(top), num(30 - len), num(27 + len)), f);
    case 1: // long, falling on both sides
        // The side locks end at y 62 for the shortest and y 87 for the longest.
        return path(QStringLiteral("M25 %1 Q24 %2 50 %2 Q76 %2 75 %1 L77 %3 L69 %3 L70 38 Q50 30 30 38 L31 %3 L23 %3Z")
                        .arg(num(45), num(top), num(62 + len * 5)), f);
    case 2: { // spikes
        QString d = QStringLiteral("M27 40");
        const int spikes = 4 + static_cast<int>(len);
        // The loop includes both ends, so there is one tip more than the count: with 4, tips stand
        // at x 27, 38.5, 50, 61.5 and 73. Each is followed by a valley half a step further on, at
        // y 31.
        for (int i = 0; i <= spikes; ++i) {
            const double x = 27 + 46.0 * i / spikes;
            d += QStringLiteral(" L%1 %2 L%3 %4").arg(num(x), num(top - 2), num(x + 23.0 / spikes), num(31));
        }
        return path(d + QStringLiteral(" L73 40 Q50 28 27 40Z"), f);
    }
    case 3: // bun on top
        return path(QStringLiteral("M27 42 Q27 20 50 20 Q73 20 73 42 Q50 30 27 42Z"), f)
            + circle(50, 14 - len, 6 + len, f);
    case 4: { // curls all round
        QString out;
        const int curls = 7 + static_cast<int>(len);
        for (int i = 0; i < curls; ++i) {
            // Angles run from 0.95 to 2.05 times pi. With y pointing down that is an arc from the
            // left temple over the crown to the right, dipping slightly below its centre at both
            // ends. There are at least 7 curls, so the divisor is never zero.
            const double a = M_PI * (0.95 + 1.1 * i / (curls - 1));
            out += circle(50 + 26 * std::cos(a), 38 + 22 * std::sin(a), 7 + len * 0.5, f);
        }
        return out;
    }
    case 5: // bald with a few strands
        return path(QStringLiteral("M%1 26 Q50 %2 %3 26").arg(num(40 - len), num(20 - len), num(60 + len)), pen(ink, 1.5))
            + path(QStringLiteral("M26 44 Q25 36 29 34 M74 44 Q75 36 71 34"), pen(ink, 3));
    case 6: // side-swept fringe
        // The extra lock at the right hangs lower with length, from y 50 to y 70.
        return path(QStringLiteral("M26 44 Q24 %1 50 %1 Q76 %1 74 44 Q60 %2 40 40 Q32 41 26 44Z").arg(num(top), num(28 + len)), f)
            + path(QStringLiteral("M74 40 L%1 %2").arg(num(76), num(50 + len * 4)), pen(ink, 5));
    default: // crest across the middle
        return path(QStringLiteral("M44 38 Q43 %1 50 %2 Q57 %1 56 38Z").arg(num(20 - len), num(top - 6)), f)
            + path(QStringLiteral("M28 42 Q50 34 72 42"), pen(ink, 1));
    }
}

QString eyes(int index, const Ink &ink)
{
    const int kind = index % 5;
    // Five kinds and five sizes, from 2.2 to 4.0, make 25 variants. Index 13 is closed lids (13 %
    // 5 = 3) at size 3.1.
    const double size = 2.2 + (index / 5) % 5 * 0.45;
    QString out;
    // Side is -1 for the eye on the picture's left and 1 for the right; multiplying by it mirrors
    // an offset.
    for (int side = -1; side <= 1; side += 2) {
        const double x = kCx + side * kEyeDx;
        switch (kind) {
        case 0: // dots
            out += circle(x, kEyeY, size, fillAttr(dark(ink)));
            break;
        case 1: // white with a pupil
            // The pupil's offset is not multiplied by side, so both eyes look the same way.
            out += circle(x, kEyeY, size + 1.8, fillAttr(QStringLiteral("#ffffff")) + QStringLiteral(" stroke=\"%1\" stroke-width=\"1\"").arg(dark(ink)))
                + circle(x + 0.6, kEyeY + 0.4, size * 0.6, fillAttr(dark(ink)));
            break;
        case 2: // smiling arcs
            // The control point lies above the ends, which bends the arc upwards; the closed lids
            // below put it underneath instead.
            out += path(QStringLiteral("M%1 %2 Q%3 %4 %5 %2").arg(num(x - size - 1), num(kEyeY + 1), num(x), num(kEyeY - size - 2), num(x + size + 1)), pen(ink, 1.8));
            break;
        case 3: // closed lids
            out += path(QStringLiteral("M%1 %2 Q%3 %4 %5 %2").arg(num(x - size - 1), num(kEyeY - 1), num(x), num(kEyeY + size + 1), num(x + size + 1)), pen(ink, 1.8));
            break;
        default: // ovals with a lash
            out += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"%5/>").arg(num(x), num(kEyeY), num(size * 0.7), num(size * 1.3), fillAttr(dark(ink)))
                + path(QStringLiteral("M%1 %2 L%3 %4").arg(num(x + side * size * 0.6), num(kEyeY - size), num(x + side * (size + 2)), num(kEyeY - size - 2)), pen(ink, 1));
            break;
        }
    }
    return out;
}

QString eyebrows(int index, const Ink &ink)
{
    // Negative values raise the inner end, as y grows downwards. Index 0 puts it at y 35, above
    // the outer end at 37; index 6 puts it at 38.9, below it.
    const double tilt = -4 + (index % 7) * 1.3;  // inner end lower (frown) or higher (worried)
    // The curve's control point sits at y 33.5 for an arched brow and at y 37, level with the
    // outer end, for a flat one.
    const double bend = ((index / 7) % 2) ? 2.5 : -1.0;
    const double width = 1.4 + ((index / 3) % 3) * 0.6;
    QString out;
    for (int side = -1; side <= 1; side += 2) {
        const double outer = kCx + side * (kEyeDx + 5);
        const double inner = kCx + side * (kEyeDx - 4);
        out += path(QStringLiteral("M%1 %2 Q%3 %4 %5 %6")
                        .arg(num(outer), num(37), num((outer + inner) / 2), num(37 - bend - 1), num(inner), num(37 + tilt * 0.5)),
                    pen(ink, width));
    }
    return out;
}

QString nose(int index, const Ink &ink)
{
    // The scale has no upper bound here and grows by 0.3 every three indexes, so the caller's
    // range decides the largest nose.
    const double s = 1.0 + (index / 3) * 0.3;
    switch (index % 3) {
    case 0: // a soft curve
        return path(QStringLiteral("M%1 48 Q%2 %3 %4 %3").arg(num(kCx - 1), num(kCx + 3 * s), num(52 + s), num(kCx - 2 * s)), pen(ink, 1.4));
    case 1: // pointed
        return path(QStringLiteral("M%1 46 L%2 %3 L%4 %3").arg(num(kCx), num(kCx - 3 * s), num(52 + s), num(kCx + 1)), pen(ink, 1.4));
    default: // round button
        return circle(kCx, 51, 2 * s, fillAttr(QStringLiteral("none")) + QStringLiteral(" stroke=\"%1\" stroke-width=\"1.3\"").arg(dark(ink)));
    }
}

QString mouth(int index, bool sad, const Ink &ink)
{
    const double width = 5 + (index % 4) * 1.6;
    // A positive depth pulls the middle down into a smile, and sad flips the sign into a frown.
    // Index 9 gives half-width 6.6 and depth 4.4.
    const double depth = (2 + (index / 4) % 5 * 1.2) * (sad ? -1 : 1);
    const double y = 60;
    // True for indexes 4, 5, 10, 11 and so on. The control point is set at twice the depth because
    // a quadratic curve reaches only halfway to it, so the opening is exactly depth deep.
    if ((index / 2) % 3 == 2) { // open: a filled shape
        return path(QStringLiteral("M%1 %2 Q%3 %4 %5 %2Z").arg(num(kCx - width), num(y), num(kCx), num(y + depth * 2), num(kCx + width)),
                    fillAttr(ink.monochrome ? QStringLiteral("#ffffff") : QStringLiteral("#7a1f2b")) + QStringLiteral(" stroke=\"%1\" stroke-width=\"1.4\"").arg(dark(ink)));
    }
    QString out = path(QStringLiteral("M%1 %2 Q%3 %4 %5 %2").arg(num(kCx - width), num(y), num(kCx), num(y + depth), num(kCx + width)), pen(ink, 1.6));
    if (index % 2) // a dimple at one end
        out += path(QStringLiteral("M%1 %2 l1.5 %3").arg(num(kCx + width), num(y), num(sad ? 1.5 : -1.5)), pen(ink, 1.2));
    return out;
}

QString glasses(int index, const Ink &ink)
{
    // Lens centres are 18 apart, so the radius must stay under 9 to leave room for the bridge.
    // That limit is reached at index 15; at index 0 the bridge runs from x 46 to 54.
    const double r = 5 + (index / 3) * 0.8;
    const bool tinted = index % 3 == 2;
    const QString frame = QStringLiteral(" fill=\"%1\" stroke=\"%2\" stroke-width=\"1.4\"")
                              .arg(tinted ? QStringLiteral("#222222") : QStringLiteral("none"), dark(ink));
    QString out;
    for (int side = -1; side <= 1; side += 2) {
        const double x = kCx + side * kEyeDx;
        if (index % 3 == 1)
            out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"1.5\"%5/>").arg(num(x - r), num(kEyeY - r * 0.8), num(2 * r), num(1.6 * r), frame);
        else
            out += circle(x, kEyeY, r, frame);
    }
    return out + path(QStringLiteral("M%1 %2 L%3 %2").arg(num(kCx - kEyeDx + r), num(kEyeY), num(kCx + kEyeDx - r)), pen(ink, 1.2));
}

// Covers the eye on the picture's left, with the strap running across the face. The patch keeps
// its near-black fill whatever the ink.
QString eyepatch(const Ink &ink)
{
    return path(QStringLiteral("M28 36 L72 52"), pen(ink, 1.2))
        + QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"5.5\" ry=\"5\" fill=\"#111111\"/>").arg(num(kCx - kEyeDx), num(kEyeY));
}

QString beard(int index, const QString &colour, const Ink &ink)
{
    const QString f = fillAttr(fillOf(colour, ink, true)) + stroke(ink, 0.5);
    // The division is between integers, so size steps up once every four indexes. Index 6 is a
    // moustache with v 1.2, its ends at x 40.8 and 59.2.
    const double v = (index / 4) * 1.2;
    switch (index % 4) {
    case 0: // full beard round the chin
        return path(QStringLiteral("M28 50 Q30 %1 50 %2 Q70 %1 72 50 Q66 62 50 63 Q34 62 28 50Z").arg(num(68 + v), num(74 + v * 1.5)), f);
    case 1: // goatee
        return path(QStringLiteral("M45 64 Q50 %1 55 64 Z").arg(num(71 + v * 2)), f);
    case 2: // moustache
        return path(QStringLiteral("M%1 57 Q45 %2 50 56 Q55 %2 %3 57 Q55 55 50 54 Q45 55 %1 57Z").arg(num(42 - v), num(53 - v * 0.5), num(58 + v)), f);
    default: { // stubble
        QString out;
        for (int i = 0; i < 9 + index / 4 * 3; ++i)
            out += circle(36 + (i * 37 % 28), 62 + (i * 13 % 7), 0.6, fillAttr(dark(ink)));
        return out;
    }
    }
}

QString earrings(int index, const Ink &ink)
{
    QString out;
    for (int side = -1; side <= 1; side += 2) {
        // The position is fixed at x 26 and 74 and does not follow the head's width, which varies
        // from 21 to 28.5 either side of the centre.
        const double x = kCx + side * 24;
        if (index == 0)
            out += circle(x, 53, 1.6, fillAttr(QStringLiteral("#f4c542")) + stroke(ink, 0.4));
        else if (index == 1)
            out += circle(x, 55, 3, QStringLiteral(" fill=\"none\" stroke=\"%1\" stroke-width=\"1.2\"").arg(ink.monochrome ? ink.line : QStringLiteral("#f4c542")));
        else
            out += path(QStringLiteral("M%1 52 L%1 57 L%2 60 L%1 63 L%3 60 L%1 57").arg(num(x), num(x - 2), num(x + 2)), pen(ink, 1));
    }
    return out;
}

QString mask(int index, const Ink &ink)
{
    // Without an outline in the style, the mask brings its own thin one, so its edge still shows
    // against the face. Any index other than 0 draws the grey mask with two round filters.
    if (index == 0)
        return path(QStringLiteral("M30 52 L70 52 L68 66 Q50 74 32 66Z"), fillAttr(ink.monochrome ? QStringLiteral("#ffffff") : QStringLiteral("#cfe8f5")) + stroke(ink.lineWidth > 0 ? ink : Ink{QStringLiteral("#7aa9c2"), 1.2, false}))
            + path(QStringLiteral("M36 57 L64 57 M36 61 L64 61"), pen(ink, 0.8));
    return path(QStringLiteral("M32 52 Q50 46 68 52 L64 68 Q50 74 36 68Z"), fillAttr(ink.monochrome ? QStringLiteral("#ffffff") : QStringLiteral("#9a9a9a")) + stroke(ink.lineWidth > 0 ? ink : Ink{QStringLiteral("#444444"), 1.2, false}))
        + circle(40, 63, 4, fillAttr(dark(ink))) + circle(60, 63, 4, fillAttr(dark(ink)));
}

QString flowers(const Ink &ink)
{
    QString out;
    for (int i = 0; i < 3; ++i) {
        const double x = 62 + i * 5, y = 22 + i * 3;
        for (int p = 0; p < 5; ++p) {
            // Five petals at steps of 72 degrees, 2.2 from the centre; the middle is drawn after
            // them so that it lies on top.
            const double a = 2 * M_PI * p / 5;
            out += circle(x + 2.2 * std::cos(a), y + 2.2 * std::sin(a), 1.6, fillAttr(ink.monochrome ? QStringLiteral("#ffffff") : QStringLiteral("#ff8fb1")) + stroke(ink, 0.4));
        }
        out += circle(x, y, 1.1, fillAttr(ink.monochrome ? ink.line : QStringLiteral("#ffd54f")));
    }
    return out;
}

QString freckles(const Ink &ink)
{
    QString out;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i)
            out += circle(kCx + side * (kEyeDx + (i - 1) * 2.5), 52 + (i % 2) * 1.8, 0.7, fillAttr(ink.monochrome ? ink.line : QStringLiteral("#a0522d")));
    }
    return out;
}

} // namespace kelvra::backend::avatar_art
