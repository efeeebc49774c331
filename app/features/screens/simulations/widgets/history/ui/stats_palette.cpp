/*
 * Holds the pure functions that turn numbers into the kit's colours, words and text. They keep no
 * state, so they can be called in any order, and the band of a difficulty is decided in one place,
 * from which its word and colour then follow.
 */
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"

#include <algorithm>
#include <cmath>

namespace kelvra::stats {

QColor statsTint(const QColor &color, double strength)
{
    const double s = std::clamp(strength, 0.0, 1.0);
    const QColor base = Surface;
    // Mixes one channel at a time: at strength 0.12, a channel of 255 over a surface value of 34
    // gives 30.6 + 29.92, rounded to 61.
    const auto mix = [s](int c, int b) { return int(std::lround(s * c + (1 - s) * b)); };
    return QColor(mix(color.red(), base.red()), mix(color.green(), base.green()), mix(color.blue(), base.blue()));
}

long long roundHalfAway(double x)
{
    return std::llround(x);
}

QString statsDecimal(double x)
{
    // NaN and the infinities are shown as zero.
    if (!std::isfinite(x))
        x = 0;
    // printf rounds the exact binary value; only exact ties (quarters such as 6.25) need
    // taking away from zero, where it would round to even.
    const double quarters = x * 4;
    double shown = x;
    // An odd number of quarters means the value ends in .25 or .75: 6.25 gives 25, and ceil(62.5)
    // ÷ 10 is 6.3. 6.5 gives 26 and needs no help. The sign is set aside first, so −6.25 becomes
    // −6.3.
    if (quarters == std::trunc(quarters) && std::fmod(std::abs(quarters), 2) == 1)
        shown = (x < 0 ? -1 : 1) * std::ceil(std::abs(x) * 10) / 10;
    QString text = QString::asprintf("%.1f", shown);
    // Small negative values such as −0.04 print as a negative zero, so the sign is dropped.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QColor accuracyColor(double pct)
{
    // The thresholds must be tested from the highest down, and pct isn't rounded first: 79.9 is
    // still Gold.
    if (pct >= 80)
        return Good;
    if (pct >= 60)
        return Gold;
    if (pct >= 40)
        return Attention;
    return Bad;
}

DifficultyBand difficultyBand(double d)
{
    if (d <= 3)
        return DifficultyBand::easy;
    if (d <= 6)
        return DifficultyBand::medium;
    return DifficultyBand::hard;
}

QString difficultyWord(DifficultyBand band)
{
    switch (band) {
    case DifficultyBand::easy: return QStringLiteral("Fácil");
    case DifficultyBand::medium: return QStringLiteral("Média");
    case DifficultyBand::hard: return QStringLiteral("Difícil");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

QColor difficultyColor(DifficultyBand band)
{
    switch (band) {
    case DifficultyBand::easy: return EasyGreen;
    case DifficultyBand::medium: return Gold;
    case DifficultyBand::hard: return HardViolet;
    }
    return Grey;
}

} // namespace kelvra::stats
