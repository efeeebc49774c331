/*
 * Reduces a focus dashboard to the numbers and texts its chart draws. of() fills the model: the
 * series and grain come first, because the current bucket, average, goal and axis step are worked
 * out from them. The other methods only read that result: axisTop() rounds up in the chosen step,
 * while colours and labels depend on the grain, goal and current bucket.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_time_chart_rules.h"

#include "core/utils/dash_formats.h"
#include "core/utils/pt_calendar.h"
#include "core/utils/study_day.h"
#include "platform/ui/tokens.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace {
constexpr std::array<double, 10> kFtcSteps{600, 900, 1800, 3600, 5400, 7200, 10800, 14400, 21600, 43200};
constexpr double kFtcStepsUnder = 4.2;
constexpr double kFtcDayStep = 86400;
constexpr double kFtcColumnAim = 28;
constexpr double kFtcRatioMin = 0.2, kFtcRatioMax = 0.72, kFtcRatioNone = 0.6;
constexpr double kFtcBelowGoalOpacity = 0.6;
} // namespace

// Picks the finest step that fits, so the table must stay in ascending order. A largest of 10000 s
// makes 5.6 steps of 1800 but 2.8 of 3600, so 3600 is returned; 0 gives 600.
double focusNiceStep(double largest)
{
    for (double step : kFtcSteps)
        if (largest / step <= kFtcStepsUnder)
            return step;
    return kFtcDayStep;
}

double focusColumnWidthRatio(double width, int count)
{
    // A count of zero becomes an infinite slot, which the next test turns into the neutral ratio
    // instead of dividing by zero.
    const double slot = count > 0 ? width / count : std::numeric_limits<double>::infinity();
    if (!std::isfinite(slot) || slot <= 0)
        return kFtcRatioNone;
    // Seven columns in 300 px have slots of 42.9 px and get 0.65; thirty have 10 px and stop at
    // 0.72.
    return std::clamp(kFtcColumnAim / slot, kFtcRatioMin, kFtcRatioMax);
}

FocusTimeChartModel FocusTimeChartModel::of(const FocusDashboard &d, const QDate &today)
{
    FocusTimeChartModel m;
    m.series = d.denseSeries();
    m.grain = d.range.grain;
    m.current = focusBucketOf(today, m.grain);
    double sum = 0, largest = 0;
    int withFocus = 0;
    for (const FocusBucket &b : m.series) {
        largest = std::max(largest, double(b.s));
        if (b.s > 0) {
            sum += b.s;
            ++withFocus;
        }
    }
    // Buckets without focus don't pull the average down: 3600, 0 and 7200 s average 5400.
    m.average = withFocus > 0 ? sum / withFocus : 0;
    const double weekly = d.week.goalMinutes * 60.0;
    switch (m.grain) {
    case FocusGrain::day: m.goal = weekly / 7; break;
    case FocusGrain::week: m.goal = weekly; break;
    case FocusGrain::month: m.goal = 0; break;
    }
    m.step = focusNiceStep(m.series.empty() ? 0 : largest);
    return m;
}

double FocusTimeChartModel::axisTop() const
{
    double top = goal;
    for (const FocusBucket &b : series)
        top = std::max(top, double(b.s));
    // The 1e-9 keeps rounding noise from adding a step when the top is an exact multiple: 7200 at
    // step 1800 stays 7200.
    return std::max(1.0, std::ceil(top / step - 1e-9)) * step;
}

QColor FocusTimeChartModel::columnColor(const FocusBucket &b) const
{
    // Tested before the goal, so today's bucket is gold whether or not it reached it.
    if (b.b == current)
        return ui::color::Gold.color();
    // A goal of 0, as by month, means no goal, and the columns then take the paler accent.
    if (goal > 0 && b.s >= goal)
        return ui::color::Accent.color();
    return ui::color::Accent.withAlpha(kFtcBelowGoalOpacity).color();
}

QString FocusTimeChartModel::averageLabel() const
{
    return QStringLiteral("média ") + formatStudyDuration(qint64(std::llround(average)));
}

QString FocusTimeChartModel::goalLabel() const
{
    return grain == FocusGrain::day ? QStringLiteral("ritmo da meta") : QStringLiteral("meta");
}

QString FocusTimeChartModel::categoryLabel(const QDate &b) const
{
    if (grain == FocusGrain::month)
        return ptcal::monthShort(b.month(), ptcal::Abbrev::withPeriod);
    return QString::number(b.day()) + QLatin1Char('/') + QStringLiteral("%1").arg(b.month(), 2, 10, QLatin1Char('0'));
}

QStringList FocusTimeChartModel::tooltipLines(const FocusBucket &b) const
{
    QStringList lines;
    switch (grain) {
    case FocusGrain::month:
        lines << fmtMonthShort(b.b) + QLatin1Char('/') + QString::number(b.b.year() % 100);
        break;
    case FocusGrain::week:
        lines << QStringLiteral("semana de ") + fmtDayMonth(b.b);
        break;
    case FocusGrain::day:
        lines << ptcal::weekdayShort(b.b.dayOfWeek()) + QStringLiteral(", ") + fmtDayMonth(b.b);
        break;
    }
    lines << (b.s < 1 ? QStringLiteral("sem foco") : formatStudyDuration(b.s));
    if (b.n > 0) {
        QString third = QString::number(b.n) + (b.n == 1 ? QStringLiteral(" sessão") : QStringLiteral(" sessões"));
        // By day the count of days would say nothing, so only weeks and months add it, as in «3
        // sessões · 2 dias».
        if (grain != FocusGrain::day && b.a >= 1)
            third += QStringLiteral(" · ") + QString::number(b.a) + (b.a == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
        lines << third;
    }
    return lines;
}

} // namespace kelvra
