#pragma once
// The periods a focus-history export can cover and the chart each one is drawn with. A
// period's range is whole Brasília study days, from a Brasília midnight to the midnight
// after its last day (end exclusive), on any machine; the week, month and year include
// their days still ahead. Days step by the calendar; the bounds carry the Brasília offset,
// so their date fields read the study days.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvra {

enum class ExportPeriod { today, thisWeek, thisMonth, thisYear, custom };

enum class ExportChartType { hourly, dailyBars, lineTrend, monthlyBars };

struct ExportDateRange {
    QDateTime start; // the first day's Brasília midnight
    QDateTime end;   // the same of the day after the last day

    [[nodiscard]] static ExportDateRange ofDays(const QDate &first, const QDate &afterLast);
    [[nodiscard]] QDate firstDay() const { return start.date(); }
    [[nodiscard]] QDate lastDay() const { return end.date().addDays(-1); }
    friend bool operator==(const ExportDateRange &, const ExportDateRange &) = default;
};

// The member name, as it appears in export file names ("today", "thisWeek", …).
[[nodiscard]] QString exportPeriodName(ExportPeriod period);
// The period's range around the given day; custom falls back to that day alone.
[[nodiscard]] ExportDateRange exportPeriodRange(ExportPeriod period, const QDate &today);
// The same around today's study day.
[[nodiscard]] ExportDateRange exportPeriodRange(ExportPeriod period);
// Today's Brasília study day on the application's clock.
[[nodiscard]] QDate exportToday();

} // namespace kelvra
