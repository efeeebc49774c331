/*
 * Builds sample export figures from fixed tables; the given local time decides only the dates, the
 * month's length and which months are still 0. mockExportSeries() lays minutes out over the week,
 * month and year, and buildMockExportData() picks the series for the requested period and fills in
 * the statistics. Month and year totals are summed from their series, while the today and week
 * totals are written out by hand and have to be kept equal to the minutes they stand for.
 */
#include "features/pages/debug/mock_export_data.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace {
// Monday first. The sum, 1410, appears again as the week's total in buildMockExportData(), so the
// two change together.
constexpr std::array<int, 7> kWeekMinutes{180, 240, 195, 280, 310, 120, 85};
constexpr std::array<int, 12> kYearMinutes{1200, 1450, 1680, 2100, 2400, 2650, 1900, 2200, 2500, 2350, 1800, 1200};
constexpr std::array<int, 3> kMonthWobble{40, -20, 10};
constexpr int kMonthRise = 80;
constexpr int kMonthWeekday = 200;
constexpr int kMonthWeekend = 80;
constexpr int kMonthCap = 360;
constexpr int kDaysOfMockYear = 365;

struct MockPeriodFigures {
    int sessions;
    int average;
    std::array<int, 4> activityPercent; // estudo, treino, pausa, descanso
    std::array<int, 5> tags;
    int longest;
};

const std::array<QString, 4> &mockActivityKeys()
{
    static const std::array<QString, 4> keys{QStringLiteral("estudo"), QStringLiteral("treino"), QStringLiteral("pausa"),
                                             QStringLiteral("descanso")};
    return keys;
}

const std::array<QString, 5> &mockTagNames()
{
    static const std::array<QString, 5> tags{QStringLiteral("Matemática"), QStringLiteral("Física"),
                                             QStringLiteral("Química"), QStringLiteral("Biologia"),
                                             QStringLiteral("Redação")};
    return tags;
}

int mockSeriesTotal(const QMap<QDate, int> &series)
{
    int total = 0;
    for (int minutes : series)
        total += minutes;
    return total;
}

QMap<int, int> zeroHours()
{
    // All 24 keys exist from the start, so an hour without minutes reads as a stored 0 and not as
    // a missing entry.
    QMap<int, int> hours;
    for (int h = 0; h < 24; ++h)
        hours.insert(h, 0);
    return hours;
}

QMap<QDate, int> zeroMonths(int year)
{
    QMap<QDate, int> months;
    for (int m = 1; m <= 12; ++m)
        months.insert(QDate(year, m, 1), 0);
    return months;
}

QList<QPair<QString, int>> tagList(const std::array<int, 5> &minutes)
{
    QList<QPair<QString, int>> tags;
    for (size_t i = 0; i < minutes.size(); ++i)
        tags.append({mockTagNames()[i], minutes[i]});
    return tags;
}

// The activity split as whole-percent shares of a total, fractions dropped.
QList<QPair<QString, int>> activityShares(int total, const std::array<int, 4> &percent)
{
    QList<QPair<QString, int>> split;
    // Multiplying before dividing keeps the integer share: 1,999 minutes at 17 percent give 33,983
    // / 100 = 339. Each share is cut down, so the split can add up to as much as 3 minutes less
    // than the total.
    for (size_t i = 0; i < percent.size(); ++i)
        split.append({mockActivityKeys()[i], total * percent[i] / 100});
    return split;
}
} // namespace

MockExportSeries mockExportSeries(const QDateTime &localNow)
{
    const QDate today = localNow.date();
    MockExportSeries series;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday steps back 2 days and a
    // Sunday 6.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    for (int i = 0; i < int(kWeekMinutes.size()); ++i)
        series.week.insert(monday.addDays(i), kWeekMinutes[size_t(i)]);

    const QDate first(today.year(), today.month(), 1);
    const int length = today.daysInMonth();
    for (int d = 0; d < length; ++d) {
        const QDate day = first.addDays(d);
        const int base = day.dayOfWeek() >= Qt::Saturday ? kMonthWeekend : kMonthWeekday;
        // The rise is spread over the month in whole minutes: index 15 of a 30-day month, on a
        // weekday, gives 15 * 80 / 30 = 40, plus 200, plus a wobble of 40, so 280.
        const int minutes = d * kMonthRise / length + base + kMonthWobble[size_t(d % 3)];
        series.month.insert(day, std::clamp(minutes, 0, kMonthCap));
    }

    // In March the first three months hold 1200, 1450 and 1680 and the other nine are stored as 0,
    // so the year's total depends on the current month.
    for (int m = 1; m <= 12; ++m)
        series.year.insert(QDate(today.year(), m, 1), m <= today.month() ? kYearMinutes[size_t(m - 1)] : 0);
    return series;
}

std::optional<ExportData> buildMockExportData(ExportPeriod period, const QDateTime &localNow)
{
    if (period == ExportPeriod::custom)
        return std::nullopt;
    const QDate today = localNow.date();
    const MockExportSeries series = mockExportSeries(localNow);
    ExportData data;
    data.selection = ExportSelection(period);
    data.minutesByHour = zeroHours();
    data.monthlyMinutes = zeroMonths(today.year());
    data.name = QStringLiteral("Larimel Dev");
    data.username = QStringLiteral("@larimel");
    HistoryStats &stats = data.stats;

    switch (period) {
    case ExportPeriod::today:
        // The total 312 equals the three activities, 225 + 55 + 32, and also the sum of the hourly
        // minutes below; 44 is 312 / 7 with the fraction dropped.
        stats = {312, 7, 44, {{mockActivityKeys()[0], 225}, {mockActivityKeys()[1], 55}, {mockActivityKeys()[2], 32}},
                 tagList({95, 70, 50, 32, 25}), 90, 1};
        data.dailyMinutes.insert(today, 312);
        for (const auto &[hour, minutes] : std::array<std::pair<int, int>, 7>{{{6, 20}, {7, 90}, {8, 60}, {9, 30}, {13, 55}, {14, 35}, {17, 22}}})
            data.minutesByHour[hour] = minutes;
        data.name = QStringLiteral("Larimel");
        data.username = QStringLiteral("larimel");
        break;
    case ExportPeriod::thisWeek:
        stats = {1410, 31, 45, {{mockActivityKeys()[0], 980}, {mockActivityKeys()[1], 280}, {mockActivityKeys()[2], 100},
                                {mockActivityKeys()[3], 50}},
                 tagList({380, 290, 220, 160, 110}), 90, 7};
        data.dailyMinutes = series.week;
        break;
    case ExportPeriod::thisMonth: {
        const int total = mockSeriesTotal(series.month);
        stats = {total, 128, 45, activityShares(total, {70, 17, 8, 5}), tagList({1550, 1200, 920, 680, 420}), 120,
                 today.daysInMonth()};
        data.dailyMinutes = series.month;
        break;
    }
    case ExportPeriod::thisYear: {
        const int total = mockSeriesTotal(series.year);
        stats = {total, 580, 48, activityShares(total, {68, 18, 9, 5}), tagList({6200, 4800, 3600, 2700, 1800}), 120, 210};
        const QDate january(today.year(), 1, 1);
        // These days get a 0 entry each; the year's minutes are carried by monthlyMinutes alone.
        for (int d = 0; d < kDaysOfMockYear; ++d)
            data.dailyMinutes.insert(january.addDays(d), 0);
        data.monthlyMinutes = series.year;
        break;
    }
    case ExportPeriod::custom: break;
    }
    return data;
}

} // namespace kelvra
