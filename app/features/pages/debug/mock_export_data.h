#pragma once
// Fixed sample figures for the focus image export of one calendar period, so the card of
// each period can be looked at without a study history. Reads no stored data; the series
// follow the given local time (its week, month and year).

#include "core/models/export_data.h"

#include <QDateTime>
#include <optional>

namespace kelvra {

struct MockExportSeries {
    QMap<QDate, int> week;  // Monday to Sunday of the week
    QMap<QDate, int> month; // every day of the month, days ahead included
    QMap<QDate, int> year;  // the first day of each month; 0 after the current month
};

[[nodiscard]] MockExportSeries mockExportSeries(const QDateTime &localNow);
// None for the custom period.
[[nodiscard]] std::optional<ExportData> buildMockExportData(ExportPeriod period, const QDateTime &localNow);

} // namespace kelvra
