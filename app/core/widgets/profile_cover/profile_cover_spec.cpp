/*
 * Computes how strongly cover strokes fade near a given horizontal fraction and turns that curve
 * into a gradient the painters can stroke with.
 */
#include "core/widgets/profile_cover/profile_cover_spec.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kFalloffReach = 0.22;
constexpr double kFalloffFloor = 0.15;
constexpr int kShaderStops = 11;
} // namespace

double ProfileCoverSpec::falloff(double x) const
{
    if (falloffCenter <= 0)
        return 1;
    const double d = std::abs(x - falloffCenter);
    if (d > kFalloffReach)
        return 1;
    // Distances under 0.033 (0.15 × 0.22) stay at the floor; with the centre at 0.3, x = 0.41
    // gives 0.11 / 0.22 = 0.5.
    return std::clamp(d / kFalloffReach, kFalloffFloor, 1.0);
}

QLinearGradient ProfileCoverSpec::falloffShader(QSizeF size, const QColor &colour) const
{
    QLinearGradient g(QPointF(0, size.height() / 2), QPointF(size.width(), size.height() / 2));
    g.setSpread(QGradient::PadSpread);
    for (int i = 0; i < kShaderStops; ++i) {
        const double s = i / double(kShaderStops - 1);
        QColor c = colour;
        c.setAlphaF(float(colour.alphaF() * falloff(s)));
        g.setColorAt(s, c);
    }
    return g;
}

} // namespace kelvra
