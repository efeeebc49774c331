/*
 * Turns a series of daily XP points into the totals, texts, dates and sizes of the activity heat
 * map. of builds the value once, with the day map and the totals, and the other members only
 * compute from it. firstMonday sets the start of the period, on which the label, the cell size and
 * the week list all depend.
 */
#include "features/user/profile/widgets/activity/heatmap_calendar.h"

#include "core/utils/study_day.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kHeatmapFloorDays = 357; // 51 weeks before this Monday
constexpr int kHeatmapYearDays = 349;
constexpr int kHeatmapShortDays = 60;
} // namespace

QString heatmapDateText(const QDate &date, const QString &pattern)
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QString text = locale.toString(date, pattern);
    text.remove(QLatin1Char('.'));
    return text;
}

HeatmapXpMap HeatmapCalendar::buildXpMap(const QList<XpDayPoint> &points)
{
    HeatmapXpMap map;
    map.reserve(points.size());
    for (const XpDayPoint &p : points)
        map.insert(p.day, p.xp);
    return map;
}

HeatmapCalendar HeatmapCalendar::of(const QList<XpDayPoint> &points)
{
    return of(points, StudyDay::today());
}

HeatmapCalendar HeatmapCalendar::of(const QList<XpDayPoint> &points, const QDate &today)
{
    HeatmapCalendar c;
    c.points = points;
    c.today = today;
    c.thisMonday = StudyDay::weekStart(today);
    auto map = std::make_shared<HeatmapXpMap>(buildXpMap(points));
    for (const XpDayPoint &p : points) {
        c.totalXp += p.xp;
        c.activeDays += p.xp > 0 ? 1 : 0;
    }
    for (auto it = map->cbegin(); it != map->cend(); ++it)
        c.highestDay = std::max(c.highestDay, it.value());
    // Copies of the calendar share this one map, and the pointer to const keeps them from changing
    // it.
    c.xpByDay = std::move(map);
    return c;
}

QDate HeatmapCalendar::firstMonday() const
{
    const QDate floor = thisMonday.addDays(-kHeatmapFloorDays);
    if (points.isEmpty())
        return floor;
    // The points need not be sorted, so all are scanned for the earliest day.
    QDate earliest = points.front().day;
    for (const XpDayPoint &p : points)
        if (p.day < earliest)
            earliest = p.day;
    const QDate monday = StudyDay::weekStart(earliest);
    return monday > floor ? monday : floor;
}

QString HeatmapCalendar::periodLabel() const
{
    const QDate first = firstMonday();
    const qint64 d = first.daysTo(today);
    // A period starting 51 or 50 weeks before this Monday gives 357 to 363 or 350 to 356 days, so
    // both read as a full year; 49 weeks give at most 349.
    if (d > kHeatmapYearDays)
        return QStringLiteral("Último ano");
    return QStringLiteral("Desde ") + heatmapDateText(first, d < kHeatmapShortDays ? QStringLiteral("d MMM") : QStringLiteral("MMM yyyy"));
}

QString HeatmapCalendar::formatXp(qint64 n)
{
    // 999 stays as it is, 1'000 becomes 1.0K and 1'000'000 becomes 1.0M.
    if (n > 999'999)
        return QString::number(double(n) / 1'000'000.0, 'f', 1) + QLatin1Char('M');
    if (n < 1'000)
        return QString::number(n);
    return QString::number(double(n) / 1'000.0, 'f', 1) + QLatin1Char('K');
}

QString HeatmapCalendar::headerText() const
{
    const QString xp = formatXp(totalXp) + QStringLiteral(" XP");
    if (activeDays == 1)
        return QStringLiteral("Um dia ativo · ") + xp;
    return QString::number(activeDays) + QStringLiteral(" dias ativos · ") + xp;
}

qreal HeatmapCalendar::cellForWidth(qreal w) const
{
    if (!(w > 0))
        return kMinCell;
    const qint64 k = firstMonday().daysTo(thisMonday) / 7;
    // A series that begins after this week makes k negative, and k = -1 would divide by zero
    // below.
    if (k + 1 <= 0)
        return kMinCell;
    // Each column takes a square and a gap. For 52 weeks in a width of 965: 965 - 29 = 936, 936 /
    // 52 = 18, less the gap 15.
    const qreal size = (w - kLabelColumn - kGap) / qreal(k + 1) - kGap;
    return std::clamp(size, kMinCell, kMaxCell);
}

int HeatmapCalendar::weeksForWidth(qreal w, qreal step)
{
    if (!(w > 0) || !(step > 0))
        return kMaxWeeks;
    // With a step of 17, a width of 300 fits 15 weeks. A width of 200 fits 10, which is under 14,
    // so all 52 are answered.
    const int k = std::clamp(int(std::floor((w - kLabelColumn - kGap) / step)), kMinWeeks, kMaxWeeks);
    return k < kScrollBelowWeeks ? kMaxWeeks : k;
}

QList<QDate> HeatmapCalendar::buildWeeks(int n) const
{
    QDate start = thisMonday.addDays(-qint64(std::max(1, n) - 1) * 7);
    const QDate first = firstMonday();
    if (start < first)
        start = first;
    QList<QDate> weeks;
    for (QDate d = start; d <= thisMonday; d = d.addDays(7))
        weeks.append(d);
    // The loop adds nothing when the first Monday lies after this one.
    if (weeks.isEmpty())
        weeks.append(thisMonday);
    return weeks;
}

} // namespace kelvra
