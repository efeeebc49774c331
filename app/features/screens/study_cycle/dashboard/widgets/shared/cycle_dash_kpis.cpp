/*
 * Turns a loaded dashboard into the row of key figures, in the fixed order in which they are
 * appended. Each figure starts from a shared helper that sets the icon, label, value, formatter
 * and accent; the builder then adds a change, a weekly series or a caption where the data supports
 * one. The values come from the summary of the whole range, the series from its single weeks, so
 * both must describe the same dashboard.
 */
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_kpis.h"

#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

QString wholeNumber(double v)
{
    return QString::number(std::llround(v));
}

// Yields one point per week in the order of d.weeks, weeks with a zero value included, so the
// series of all figures line up. No weeks give an empty series.
template <typename F>
QVector<double> perWeek(const StudyCycleDashboard &d, F value)
{
    QVector<double> out;
    out.reserve(qsizetype(d.weeks.size()));
    for (const DashWeek &w : d.weeks)
        out.push_back(value(w));
    return out;
}

// The value stays a raw number and the formatter makes the text, so its unit must be the one the
// formatter expects, such as seconds for a duration.
DashKpi kpi(char32_t icon, const char *label, double value, std::function<QString(double)> formatter, QRgb accent)
{
    DashKpi k;
    k.icon = icon;
    k.label = QString::fromUtf8(label);
    k.value = value;
    k.formatter = std::move(formatter);
    k.accent = QColor::fromRgba(accent);
    return k;
}

} // namespace

QVector<DashKpi> buildDashKpis(const StudyCycleDashboard &d)
{
    const DashSummary &s = d.summary;
    const DashTotals &t = s.totals;
    QVector<DashKpi> out;

    DashKpi time = kpi(cycledashglyph::Clock, "Tempo no ciclo", double(t.investedSeconds),
                       [](double v) { return formatStudyDuration(std::llround(v)); }, 0xFF8B45A3);
    time.delta = s.investedDelta();
    // The series is in hours while the value above is in seconds: 5400 s becomes a point of 1.5.
    time.spark = perWeek(d, [](const DashWeek &w) { return double(w.investedSeconds) / 3600.0; });
    if (s.prev.investedSeconds > 0)
        time.caption = QStringLiteral("vs. período anterior");
    out.push_back(std::move(time));

    const std::optional<double> adherence = s.adherence;
    // A missing adherence is stored as 0, so the formatter captures whether there was one; that is
    // what tells «—» from a real «0%». A present 0.75 becomes 75.
    DashKpi adh = kpi(cycledashglyph::Target, "Aderência à meta", adherence ? *adherence * 100.0 : 0.0,
                      [has = adherence.has_value()](double v) { return has ? wholeNumber(v) + QStringLiteral("%") : QStringLiteral("—"); },
                      0xFFECC855);
    adh.spark = perWeek(d, [](const DashWeek &w) {
        // A week without a target counts as 0. The cap at 200 keeps one extreme week from
        // flattening the others: 3 h against a target of 1 h is 300 % and is plotted as 200.
        const double pct = w.targetSeconds >= 1 ? double(w.investedSeconds) / double(w.targetSeconds) * 100.0 : 0.0;
        return std::clamp(pct, 0.0, 200.0);
    });
    adh.caption = adherence ? QStringLiteral("tempo sobre a meta") : QStringLiteral("sem meta definida");
    out.push_back(std::move(adh));

    DashKpi blocks = kpi(cycledashglyph::ListChecks, "Blocos concluídos", double(t.blocksDone), wholeNumber, 0xFF29B6F6);
    blocks.delta = s.blocksDoneDelta();
    blocks.spark = perWeek(d, [](const DashWeek &w) { return double(w.blocksDone); });
    if (t.blocksPlanned >= 1)
        blocks.caption = QStringLiteral("de %1 planejados").arg(t.blocksPlanned);
    out.push_back(std::move(blocks));

    DashKpi days = kpi(cycledashglyph::CalendarCheck, "Dias com estudo", double(s.activeDays), wholeNumber, 0xFF4CAF50);
    days.spark = perWeek(d, [](const DashWeek &w) { return double(w.sessionsCount); });
    // The check also guards the division, which is in whole seconds: 25200 s over 4 active days
    // gives 6300 s per day.
    if (s.activeDays >= 1)
        days.caption = formatStudyDuration(t.investedSeconds / s.activeDays) + QStringLiteral(" por dia ativo");
    out.push_back(std::move(days));

    DashKpi met = kpi(cycledashglyph::Trophy, "Metas batidas", double(t.topicsCompleted), wholeNumber, 0xFFAB68C4);
    met.delta = s.topicsDelta();
    met.spark = perWeek(d, [](const DashWeek &w) { return double(w.topicsCompleted); });
    met.caption = QStringLiteral("conteúdos que fecharam a meta da semana");
    out.push_back(std::move(met));

    DashKpi skipped = kpi(cycledashglyph::Skip, "Blocos descartados", double(t.blocksSkipped), wholeNumber, 0xFFFFA726);
    // Fewer discarded blocks are the better result, so the flag is turned off for this figure
    // alone.
    skipped.higherIsBetter = false;
    skipped.spark = perWeek(d, [](const DashWeek &w) { return double(w.blocksSkipped); });
    out.push_back(std::move(skipped));
    return out;
}

} // namespace kelvra
