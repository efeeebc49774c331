#pragma once
// The time window of the performance dashboard: the day count it sends as p_days and the
// label of its filter chip.

#include <QString>
#include <optional>

namespace kelvra {

enum class AnalyticsWindow { month, quarter, year, all };

struct AnalyticsWindowExt {
    static constexpr AnalyticsWindow members[] = {AnalyticsWindow::month, AnalyticsWindow::quarter, AnalyticsWindow::year,
                                                  AnalyticsWindow::all};
    // 30, 90 or 365; none for the whole history.
    [[nodiscard]] static std::optional<qint64> days(AnalyticsWindow window);
    [[nodiscard]] static QString label(AnalyticsWindow window);
};

} // namespace kelvra
