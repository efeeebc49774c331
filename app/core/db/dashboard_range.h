#pragma once
// The ranges the cycle dashboard can show, in weeks, with the chip's short label and the
// export texts' longer one.

#include <QString>
#include <array>
#include <optional>

namespace kelvra {

enum class DashboardRange { w4, w12, w26, w52 };

inline constexpr std::array<DashboardRange, 4> kDashboardRanges{DashboardRange::w4, DashboardRange::w12,
                                                                 DashboardRange::w26, DashboardRange::w52};
inline constexpr DashboardRange kDefaultDashboardRange = DashboardRange::w12;

[[nodiscard]] constexpr int dashboardRangeWeeks(DashboardRange range)
{
    switch (range) {
    case DashboardRange::w4: return 4;
    case DashboardRange::w12: return 12;
    case DashboardRange::w26: return 26;
    case DashboardRange::w52: return 52;
    }
    return 4;
}

// The range of a decimal number of weeks ("26"); none for no text, a word or another number.
[[nodiscard]] std::optional<DashboardRange> parseDashboardRange(const std::optional<QString> &text);
// «4 sem», «12 sem», «6 meses», «1 ano».
[[nodiscard]] QString dashboardRangeShortLabel(DashboardRange range);
// «4 semanas», «12 semanas», «6 meses», «1 ano».
[[nodiscard]] QString dashboardRangeLongLabel(DashboardRange range);

} // namespace kelvra
