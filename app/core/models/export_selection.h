#pragma once
// The period an export covers, as the student chose it: a calendar period, or a custom
// range of whole days. Everything the exporters need that does not come from the data
// derives from it: the range and its length, the label, the file-name suffix, the chart
// and its title, and the period's glyph. "Today" is the machine's local date, read afresh
// by every call; the overloads taking a date exist for callers that already hold one.

#include "core/models/export_period.h"

#include <QMetaType>
#include <optional>

namespace kelvra {

class ExportSelection {
public:
    explicit ExportSelection(ExportPeriod period, std::optional<ExportDateRange> customRange = std::nullopt);

    [[nodiscard]] ExportPeriod period() const { return m_period; }
    // Present only for the custom period.
    [[nodiscard]] const std::optional<ExportDateRange> &customRange() const { return m_customRange; }

    [[nodiscard]] ExportDateRange effectiveRange(const QDate &today) const;
    [[nodiscard]] ExportDateRange effectiveRange() const { return effectiveRange(exportToday()); }
    [[nodiscard]] int daysInRange(const QDate &today) const;
    [[nodiscard]] int daysInRange() const { return daysInRange(exportToday()); }
    [[nodiscard]] QString label(const QDate &today) const;
    [[nodiscard]] QString label() const { return label(exportToday()); }
    [[nodiscard]] QString filenameSuffix() const;
    [[nodiscard]] ExportChartType chartType(const QDate &today) const;
    [[nodiscard]] ExportChartType chartType() const { return chartType(exportToday()); }
    [[nodiscard]] QString chartTitle(const QDate &today) const;
    [[nodiscard]] QString chartTitle() const { return chartTitle(exportToday()); }
    // A glyph of the line-icon font.
    [[nodiscard]] char32_t icon() const;

    friend bool operator==(const ExportSelection &, const ExportSelection &) = default;

private:
    ExportPeriod m_period;
    std::optional<ExportDateRange> m_customRange;
};

} // namespace kelvra

// Carried by test rows.
Q_DECLARE_METATYPE(kelvra::ExportSelection)
Q_DECLARE_METATYPE(kelvra::ExportChartType)
