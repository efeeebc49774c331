/*
 * Derives an export's range, wording and chart from a period and, for the custom period, an
 * optional range. effectiveRange is the base: it prefers the custom range and otherwise computes
 * one around the given day. daysInRange measures that range, chartType uses the length to choose a
 * chart for custom periods, and chartTitle words the chart that was chosen. Pass the same day to
 * related calls so that their answers agree.
 */
#include "core/models/export_selection.h"

namespace kelvra {

namespace {
constexpr int kDailyBarsUpTo = 7;
constexpr int kLineTrendUpTo = 60;

QString customRangeLabel(const ExportDateRange &range, const QDate &today)
{
    const QDate first = range.firstDay();
    const QDate end = range.end.date();
    // The end is exclusive, so the distance is already the day count: from 3 May to 10 May is 7
    // days, with 9 May the last.
    const qint64 days = first.daysTo(end);
    if (days == 1 && first == today.addDays(-1))
        return QStringLiteral("Ontem");
    if (end == today && days >= 2)
        return QStringLiteral("Últimos %1 dias").arg(days);
    const QString pattern = QStringLiteral("dd/MM/yy");
    // Prints the last day covered, not the exclusive end.
    return first.toString(pattern) + QStringLiteral(" – ") + range.lastDay().toString(pattern);
}
} // namespace

// A range given with any other period is dropped, so a set m_customRange implies the custom
// period. effectiveRange and filenameSuffix rely on this and test the optional alone; it also
// keeps a stray range from making two equal selections differ.
ExportSelection::ExportSelection(ExportPeriod period, std::optional<ExportDateRange> customRange)
    : m_period(period), m_customRange(period == ExportPeriod::custom ? std::move(customRange) : std::nullopt)
{
}

ExportDateRange ExportSelection::effectiveRange(const QDate &today) const
{
    if (m_customRange)
        return *m_customRange;
    return exportPeriodRange(m_period, today);
}

int ExportSelection::daysInRange(const QDate &today) const
{
    const ExportDateRange range = effectiveRange(today);
    // Measured between calendar dates, not as elapsed time divided by 24 hours.
    return int(range.start.date().daysTo(range.end.date()));
}

QString ExportSelection::label(const QDate &today) const
{
    switch (m_period) {
    case ExportPeriod::today: return QStringLiteral("Hoje");
    case ExportPeriod::thisWeek: return QStringLiteral("Esta Semana");
    case ExportPeriod::thisMonth: return QStringLiteral("Este Mês");
    case ExportPeriod::thisYear: return QStringLiteral("Este Ano");
    case ExportPeriod::custom: break;
    }
    return m_customRange ? customRangeLabel(*m_customRange, today) : QStringLiteral("Personalizado");
}

QString ExportSelection::filenameSuffix() const
{
    // A custom period without a range also comes here and gives plain "custom".
    if (!m_customRange)
        return exportPeriodName(m_period);
    const QString pattern = QStringLiteral("yyyyMMdd");
    return QStringLiteral("custom_") + m_customRange->start.date().toString(pattern) + QLatin1Char('_')
        + m_customRange->end.date().toString(pattern);
}

ExportChartType ExportSelection::chartType(const QDate &today) const
{
    switch (m_period) {
    case ExportPeriod::today: return ExportChartType::hourly;
    case ExportPeriod::thisWeek: return ExportChartType::dailyBars;
    case ExportPeriod::thisMonth: return ExportChartType::lineTrend;
    case ExportPeriod::thisYear: return ExportChartType::monthlyBars;
    case ExportPeriod::custom: break;
    }
    // Only the custom period gets this far. Without a range, effectiveRange falls back to the
    // given day, which counts as 1 and gives the hourly chart. Otherwise 2 to 7 days give daily
    // bars, 8 to 60 a line and 61 or more monthly bars.
    const int days = daysInRange(today);
    if (days <= 1)
        return ExportChartType::hourly;
    if (days <= kDailyBarsUpTo)
        return ExportChartType::dailyBars;
    if (days <= kLineTrendUpTo)
        return ExportChartType::lineTrend;
    return ExportChartType::monthlyBars;
}

QString ExportSelection::chartTitle(const QDate &today) const
{
    switch (chartType(today)) {
    case ExportChartType::hourly: return QStringLiteral("Atividade por Hora");
    case ExportChartType::dailyBars:
        return daysInRange(today) == kDailyBarsUpTo ? QStringLiteral("Últimos 7 Dias") : QStringLiteral("Atividade por Dia");
    case ExportChartType::lineTrend:
        // The second title is for custom ranges, the only other way to a line chart.
        return m_period == ExportPeriod::thisMonth ? QStringLiteral("Evolução do Mês") : QStringLiteral("Evolução do Período");
    case ExportChartType::monthlyBars: return QStringLiteral("Minutos por Mês");
    }
    return QStringLiteral("Atividade por Hora");
}

char32_t ExportSelection::icon() const
{
    switch (m_period) {
    case ExportPeriod::today: return 0xE178;
    case ExportPeriod::thisWeek: return 0xE2B9;
    case ExportPeriod::thisMonth: return 0xE2BD;
    case ExportPeriod::thisYear: return 0xE373;
    case ExportPeriod::custom: break;
    }
    return 0xE162;
}

} // namespace kelvra
