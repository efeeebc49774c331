/*
 * Maps the dashboard's ranges to and from text: a week count is parsed into a range, and a range
 * gives a short or a long Portuguese label.
 */
#include "core/db/dashboard_range.h"

namespace kelvra {

std::optional<DashboardRange> parseDashboardRange(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int weeks = text->toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Comparing through dashboardRangeWeeks keeps the accepted numbers tied to the enum: "26"
    // gives w26, while "8" is a number but matches no range.
    for (DashboardRange range : kDashboardRanges)
        if (dashboardRangeWeeks(range) == weeks)
            return range;
    return std::nullopt;
}

QString dashboardRangeShortLabel(DashboardRange range)
{
    switch (range) {
    case DashboardRange::w4: return QStringLiteral("4 sem");
    case DashboardRange::w12: return QStringLiteral("12 sem");
    case DashboardRange::w26: return QStringLiteral("6 meses");
    case DashboardRange::w52: return QStringLiteral("1 ano");
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

QString dashboardRangeLongLabel(DashboardRange range)
{
    switch (range) {
    case DashboardRange::w4: return QStringLiteral("4 semanas");
    case DashboardRange::w12: return QStringLiteral("12 semanas");
    case DashboardRange::w26: return QStringLiteral("6 meses");
    case DashboardRange::w52: return QStringLiteral("1 ano");
    }
    return {};
}

} // namespace kelvra
