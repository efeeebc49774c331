/*
 * Turns the kit's colour and text tokens into the QColor and QFont values that painting needs.
 * Nothing here keeps state; each call builds a fresh value. A FontRole is looked up with textStyle
 * and then takes the same path as an explicit TextStyle, while font and iconFont share one way of
 * setting fractional sizes.
 */
#include "platform/ui/tokens.h"

#include <cmath>

namespace kelvra::ui {

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

QColor blend(const QColor &a, const QColor &b, double t)
{
    // Interpolates one channel without clamping t: 0.2 to 0.6 at t = 0.25 gives 0.3.
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                            float(mix(a.blueF(), b.blueF())), float(mix(a.alphaF(), b.alphaF())));
}

namespace {
// QFont keeps integral pixel sizes only; a fractional size goes in as points at the
// 96 dpi that logical pixels are defined by, which Qt turns back into the exact size.
void setLogicalPixelSize(QFont &f, qreal px)
{
    constexpr qreal kPointsPerLogicalPixel = 72.0 / 96.0;
    // A size that is whole within rounding error is set in pixels; 13.5 goes in as 13.5 * 0.75 =
    // 10.125 points.
    if (std::abs(px - std::round(px)) < 0.001)
        f.setPixelSize(int(std::round(px)));
    else
        f.setPointSizeF(px * kPointsPerLogicalPixel);
}
} // namespace

QFont font(const TextStyle &style)
{
    QFont f(QString::fromLatin1(FontFamily));
    setLogicalPixelSize(f, style.px);
    f.setWeight(QFont::Weight(int(style.weight)));
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont monoFont(const TextStyle &style)
{
    QFont f(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    // The cast cuts the fraction off, so 13.5 becomes 13.
    f.setPixelSize(int(style.px));
    f.setWeight(QFont::Weight(int(style.weight)));
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

QFont font(FontRole role)
{
    return font(textStyle(role));
}

QFont iconFont(qreal px)
{
    QFont f(QString::fromLatin1(IconFontFamily));
    setLogicalPixelSize(f, px);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace kelvra::ui
