/*
 * Turns a fractional change into text, colour and icon, rounding to whole percent first so that
 * all three agree with the number printed.
 */
#include "core/widgets/dashboard/delta_style.h"

#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kMinus = 0xE11C;
constexpr char32_t kTrendingUp = 0xE191;
constexpr char32_t kTrendingDown = 0xE190;
} // namespace

std::optional<DeltaStyle> DeltaStyle::of(std::optional<double> delta, bool higherIsBetter)
{
    if (!delta || !std::isfinite(*delta))
        return std::nullopt;
    const auto p = qint64(std::round(*delta * 100)); // halves away from zero
    if (p == 0)
        return DeltaStyle{QStringLiteral("estável"), ui::color::TextMuted, kMinus};
    const bool rise = p > 0;
    // number() brings its own minus, so only the plus is added. A fall with higherIsBetter false
    // counts as good news.
    return DeltaStyle{(rise ? QStringLiteral("+") : QString()) + QString::number(p) + QLatin1Char('%'),
                      rise == higherIsBetter ? ui::color::Success : ui::color::Warning,
                      rise ? kTrendingUp : kTrendingDown};
}

} // namespace kelvra
