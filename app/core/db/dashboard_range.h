#pragma once
// The ranges the cycle dashboard can show, in weeks.

#include <array>

namespace kelvra {

enum class DashboardRange { w4, w12, w26, w52 };

inline constexpr std::array<DashboardRange, 4> kDashboardRanges{DashboardRange::w4, DashboardRange::w12,
                                                                 DashboardRange::w26, DashboardRange::w52};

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

} // namespace kelvra
