/*
 * Maps each history period to its label, length and chart grain, and turns a period into the
 * values a lookup needs. historyQuery() gives study days with both ends included, and
 * historyInstantRange() turns those days into a half-open span of UTC instants. All time has no
 * first day, and that absence passes through both steps as an empty optional.
 */
#include "features/screens/timer/history/models/history_period.h"


namespace kelvra {

const QList<HistoryPeriod> &historyPeriods()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new period has to be added here by hand.
    static const QList<HistoryPeriod> all{HistoryPeriod::today,     HistoryPeriod::week7, HistoryPeriod::month30,
                                          HistoryPeriod::quarter90, HistoryPeriod::year,  HistoryPeriod::all};
    return all;
}

QString historyPeriodLabel(HistoryPeriod period)
{
    switch (period) {
    case HistoryPeriod::today: return QStringLiteral("Hoje");
    case HistoryPeriod::week7: return QStringLiteral("7 dias");
    case HistoryPeriod::month30: return QStringLiteral("30 dias");
    case HistoryPeriod::quarter90: return QStringLiteral("90 dias");
    case HistoryPeriod::year: return QStringLiteral("12 meses");
    case HistoryPeriod::all: return QStringLiteral("Tudo");
    }
    return {};
}

std::optional<int> historyPeriodDays(HistoryPeriod period)
{
    switch (period) {
    case HistoryPeriod::today: return 1;
    case HistoryPeriod::week7: return 7;
    case HistoryPeriod::month30: return 30;
    case HistoryPeriod::quarter90: return 90;
    // Always 365 days, in leap years too, though the label says 12 months.
    case HistoryPeriod::year: return 365;
    case HistoryPeriod::all: return std::nullopt;
    }
    return std::nullopt;
}

FocusGrain historyPeriodGrain(HistoryPeriod period)
{
    switch (period) {
    case HistoryPeriod::today:
    case HistoryPeriod::week7:
    case HistoryPeriod::month30: return FocusGrain::day;
    case HistoryPeriod::quarter90: return FocusGrain::week;
    case HistoryPeriod::year:
    case HistoryPeriod::all: return FocusGrain::month;
    }
    return FocusGrain::day;
}

QString historyPeriodComparisonLabel(HistoryPeriod period)
{
    if (period == HistoryPeriod::all)
        return {};
    if (period == HistoryPeriod::today)
        return QStringLiteral("vs. ontem");
    return QStringLiteral("vs. ") + historyPeriodLabel(period) + QStringLiteral(" antes");
}

FocusDashboardQuery historyQuery(HistoryPeriod period, std::optional<QString> activity, const QDate &today)
{
    FocusDashboardQuery q;
    q.to = today;
    // Both ends count, hence the 1: seven days ending on 10 March start on 4 March, and for today
    // the first and last day are the same.
    if (const auto days = historyPeriodDays(period))
        q.from = today.addDays(1 - *days);
    q.activity = std::move(activity);
    q.grain = historyPeriodGrain(period);
    return q;
}

std::optional<HistoryInstantRange> historyInstantRange(const FocusDashboardQuery &query)
{
    if (!query.from)
        return std::nullopt;
    const QDateTime start(*query.from, QTime(3, 0), Qt::UTC);
    // The end lies on the day after the last one, so that day is covered whole: 10 March alone
    // runs from 03:00 UTC on the 10th to 03:00 UTC on the 11th.
    const QDateTime end(query.to.addDays(1), QTime(3, 0), Qt::UTC);
    return HistoryInstantRange{start, end};
}

} // namespace kelvra
