/*
 * Turns one focus dashboard into a list of tiles, each with its label, icon, accent, caption and a
 * formatter. Values stay plain numbers, in seconds or counts, and the tile's own formatter turns
 * them into text. Deltas set the current figures against the previous ones through a single helper
 * that leaves them unset when there is nothing to compare with. Sparklines read one dense series,
 * fetched once, through a small rule for each tile that has one.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_kpis.h"

#include "core/utils/study_day.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "platform/ui/tokens.h"

#include <cmath>

namespace kelvra {

namespace {
// Gives the change as a fraction of the previous figure, so 90 against 60 is 0.5. Without a
// comparison, or with a previous figure of zero or less, the result is empty, which keeps the
// division defined.
std::optional<double> focusKpiDelta(bool comparable, double current, double previous)
{
    if (!comparable || previous <= 0)
        return std::nullopt;
    return (current - previous) / previous;
}

// Whole division that drops the remainder: 10000 s over 3 days gives 3333. A divisor below 1 gives
// 0, so callers can pass a period or bucket without active days or sessions unchecked.
qint64 focusKpiRatio(qint64 dividend, qint64 divisor)
{
    return divisor < 1 ? 0 : dividend / divisor;
}

QString focusKpiDuration(double value)
{
    return formatStudyDuration(std::llround(value));
}

QString focusKpiCount(double value)
{
    return QString::number(std::llround(value));
}
} // namespace

QVector<DashKpi> buildFocusKpis(const FocusDashboard &d, const QString &comparisonLabel)
{
    const FocusKpi &k = d.kpi;
    const FocusKpi &p = d.prevKpi;
    const bool cmp = d.hasComparison();
    const std::vector<FocusBucket> series = d.denseSeries();
    // Below three points no tile gets a sparkline: the helper then returns an empty list whatever
    // the rule.
    const bool sparks = series.size() >= 3;
    auto spark = [&](auto rule) {
        QVector<double> out;
        if (!sparks)
            return out;
        out.reserve(qsizetype(series.size()));
        for (const FocusBucket &b : series)
            out.push_back(rule(b));
        return out;
    };
    const QColor gold = ui::color::Gold.color();
    const QColor purple = ui::color::Accent.color();
    const QColor grey = ui::color::TextMuted.color();

    QVector<DashKpi> tiles;
    tiles.reserve(6);

    DashKpi time;
    time.icon = focusglyph::Clock;
    time.label = QStringLiteral("Tempo de foco");
    time.value = k.focusSeconds;
    time.formatter = focusKpiDuration;
    time.accent = gold;
    time.delta = focusKpiDelta(cmp, k.focusSeconds, p.focusSeconds);
    time.spark = spark([](const FocusBucket &b) { return b.s / 3600.0; });
    time.caption = comparisonLabel;
    tiles.push_back(time);

    DashKpi days;
    days.icon = focusglyph::CalendarCheck;
    days.label = QStringLiteral("Dias com foco");
    days.value = k.activeDays;
    const int rangeDays = d.range.days;
    // The range length is captured by value because the formatter outlives this function. With 12
    // active days in a 30-day range the text is "12 de 30"; a range of one day shows the count
    // alone.
    days.formatter = [rangeDays](double v) -> QString {
        return rangeDays >= 2 ? focusKpiCount(v) + QStringLiteral(" de ") + QString::number(rangeDays) : focusKpiCount(v);
    };
    days.accent = purple;
    days.delta = focusKpiDelta(cmp, k.activeDays, p.activeDays);
    days.spark = spark([](const FocusBucket &b) { return double(b.a); });
    days.caption = comparisonLabel;
    tiles.push_back(days);

    DashKpi perDay;
    perDay.icon = focusglyph::Flame;
    perDay.label = QStringLiteral("Por dia de foco");
    perDay.value = double(focusKpiRatio(k.focusSeconds, k.activeDays));
    perDay.formatter = focusKpiDuration;
    perDay.accent = gold;
    // Compares the two daily averages, both already cut to whole seconds, so the delta matches the
    // value on the tile.
    perDay.delta = focusKpiDelta(cmp, perDay.value, double(focusKpiRatio(p.focusSeconds, p.activeDays)));
    perDay.spark = spark([](const FocusBucket &b) { return double(focusKpiRatio(b.s, b.a)); });
    perDay.caption = comparisonLabel;
    tiles.push_back(perDay);

    DashKpi sessions;
    sessions.icon = focusglyph::List;
    sessions.label = QStringLiteral("Sessões");
    sessions.value = k.sessions;
    sessions.formatter = focusKpiCount;
    sessions.accent = purple;
    sessions.delta = focusKpiDelta(cmp, k.sessions, p.sessions);
    sessions.spark = spark([](const FocusBucket &b) { return double(b.n); });
    // A Pomodoro count, when there is one, takes the place of the comparison text in the caption.
    sessions.caption = k.pomodoroSessions >= 1 ? QString::number(k.pomodoroSessions) + QStringLiteral(" no Pomodoro") : comparisonLabel;
    tiles.push_back(sessions);

    DashKpi average;
    average.icon = focusglyph::Hourglass;
    average.label = QStringLiteral("Média por sessão");
    average.value = double(focusKpiRatio(k.focusSeconds, k.sessions));
    average.formatter = focusKpiDuration;
    average.accent = gold;
    average.delta = focusKpiDelta(cmp, average.value, double(focusKpiRatio(p.focusSeconds, p.sessions)));
    average.caption = k.longestSessionSeconds > 0 ? QStringLiteral("maior: ") + formatStudyDuration(k.longestSessionSeconds) : comparisonLabel;
    tiles.push_back(average);

    // This tile sets neither a delta nor a sparkline.
    DashKpi off;
    off.icon = focusglyph::Coffee;
    off.label = QStringLiteral("Fora do foco");
    off.value = k.breakSeconds;
    off.formatter = focusKpiDuration;
    off.accent = grey;
    if (k.breakSessions >= 1) {
        off.caption = QString::number(k.breakSessions) + (k.breakSessions == 1 ? QStringLiteral(" pausa") : QStringLiteral(" pausas"));
        // The share needs focus time to divide by. 900 s of breaks against 7200 s of focus is
        // 12.5, rounded to "13% do foco"; the share is of focus time, not of the total, so it can
        // pass 100.
        if (k.focusSeconds >= 1)
            off.caption += QStringLiteral(" · ") + QString::number(std::llround(double(k.breakSeconds) * 100.0 / k.focusSeconds))
                + QStringLiteral("% do foco");
    } else {
        off.caption = QStringLiteral("nenhuma pausa registrada");
    }
    tiles.push_back(off);
    return tiles;
}

} // namespace kelvra
