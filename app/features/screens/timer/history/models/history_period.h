#pragma once
// The six periods of the focus history, in the order of its filter bar, and the query
// and instant range a period gives on a study day. Ranges are whole Brasília study days:
// the instants run from 03:00 UTC of the first day to 03:00 UTC after the last one.

#include "features/screens/timer/models/focus_dashboard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class HistoryPeriod { today, week7, month30, quarter90, year, all };

// Half-open: start ≤ a session's start < end.
struct HistoryInstantRange {
    QDateTime start;
    QDateTime end;

    [[nodiscard]] bool contains(const QDateTime &instant) const { return start <= instant && instant < end; }
    friend bool operator==(const HistoryInstantRange &, const HistoryInstantRange &) = default;
};

[[nodiscard]] const QList<HistoryPeriod> &historyPeriods();
// «Hoje», «7 dias», «30 dias», «90 dias», «12 meses», «Tudo».
[[nodiscard]] QString historyPeriodLabel(HistoryPeriod period);
// The days the range spans; none for all time.
[[nodiscard]] std::optional<int> historyPeriodDays(HistoryPeriod period);
[[nodiscard]] FocusGrain historyPeriodGrain(HistoryPeriod period);
// «vs. ontem», «vs. 7 dias antes», …; empty for all time.
[[nodiscard]] QString historyPeriodComparisonLabel(HistoryPeriod period);

// The dashboard query of a period ending on the study day `today`.
[[nodiscard]] FocusDashboardQuery historyQuery(HistoryPeriod period, std::optional<QString> activity, const QDate &today);
// The instants of a query's study days; none for all time.
[[nodiscard]] std::optional<HistoryInstantRange> historyInstantRange(const FocusDashboardQuery &query);

} // namespace kelvra
