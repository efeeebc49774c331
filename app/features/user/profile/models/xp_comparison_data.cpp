/*
 * Parses daily XP series, decides whether there is enough data to chart, and writes sentences
 * comparing the last 7 days with the 7 before. Stored series may have gaps, repeats or any order;
 * filledFor turns them into a continuous run of days ending today. The texts and statistics all go
 * through mineFilled, so they describe the student's own series and never the other one. Results
 * depend on the current study day and are worked out anew at each call.
 */
#include "features/user/profile/models/xp_comparison_data.h"

#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/models/profile_number_format.h"

#include <QHash>
#include <cstdlib>

namespace kelvra {

namespace {
constexpr int kXpWideWindow = 30;
constexpr int kXpNarrowWindow = 15;
constexpr int kXpRecentDays = 14;
// Serves both as the width of the sum in sumLast and as the offset that reaches the preceding
// week, so the two weeks touch without overlapping.
constexpr int kXpWeekDays = 7;

QList<XpDayPoint> xpSeries(const Json &reply, std::string_view key)
{
    QList<XpDayPoint> out;
    const Json *list = profile_json::member(reply, key);
    if (!list)
        return out;
    if (!list->is_array())
        profile_json::fail(key);
    out.reserve(qsizetype(list->size()));
    for (const Json &item : *list) {
        if (!item.is_object())
            profile_json::fail(key);
        const std::optional<QString> dayText = profile_json::text(item, "day");
        // A missing day becomes an invalid date, so it fails the same check as one that does not
        // parse.
        const QDate day = dayText ? QDate::fromString(dayText->trimmed(), Qt::ISODate) : QDate();
        if (!day.isValid())
            profile_json::fail("day");
        out.append({day, profile_json::strictInteger(item, "xp").value_or(0)});
    }
    return out;
}

qsizetype xpRecentCount(const QList<XpDayPoint> &points)
{
    // The bound is inclusive, so going back 14 days covers 15 dates, the length of the narrow
    // window: on the 20th it counts from the 6th.
    const QDate from = StudyDay::today().addDays(-kXpRecentDays);
    return std::count_if(points.cbegin(), points.cend(), [&](const XpDayPoint &p) { return p.day >= from; });
}
} // namespace

XpComparisonData XpComparisonData::fromJson(const Json &reply)
{
    return {xpSeries(reply, "mine"), xpSeries(reply, "theirs"), false};
}

XpComparisonData XpComparisonData::solo(QList<XpDayPoint> points)
{
    return {std::move(points), {}, true};
}

std::optional<int> XpComparisonData::windowDays() const
{
    // Alone, the student needs far fewer points. The first test counts stored points whatever
    // their dates or XP; the second looks only at recent ones.
    if (isSolo) {
        if (mine.size() >= 10)
            return kXpWideWindow;
        if (xpRecentCount(mine) >= 2)
            return kXpNarrowWindow;
        return std::nullopt;
    }
    // Both series must qualify for the same window: with 20 and 12 points the wide one is out, and
    // the narrow one needs 5 recent points on each side.
    if (mine.size() >= 15 && theirs.size() >= 15)
        return kXpWideWindow;
    if (xpRecentCount(mine) >= 5 && xpRecentCount(theirs) >= 5)
        return kXpNarrowWindow;
    return std::nullopt;
}

QList<XpDayPoint> XpComparisonData::filledFor(const QList<XpDayPoint> &points, int days)
{
    const QDate today = StudyDay::today();
    // Today is one of the days, so a 30-day window starts 29 days back.
    const QDate first = today.addDays(-(days - 1));
    QHash<QDate, qint64> byDay;
    // Points outside the window are skipped, and insert overwrites an earlier value for the same
    // date rather than adding to it.
    for (const XpDayPoint &p : points)
        if (p.day >= first && p.day <= today)
            byDay.insert(p.day, p.xp);
    QList<XpDayPoint> out;
    out.reserve(std::max(days, 0));
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        out.append({day, byDay.value(day, 0)});
    }
    return out;
}

QList<XpDayPoint> XpComparisonData::mineFilled() const
{
    // Without a chart the series still spans 30 days, so the sentences can be written. Both
    // possible lengths exceed the 14 days they compare.
    return filledFor(mine, windowDays().value_or(kXpWideWindow));
}

qint64 XpComparisonData::sumLast(const QList<XpDayPoint> &filled, int offset)
{
    // The list ends today, so indexes count back from its end: with 30 points, offset 0 sums 23 to
    // 29 and offset 7 sums 16 to 22.
    const qsizetype end = filled.size() - offset;
    if (end < 1)
        return 0;
    qint64 sum = 0;
    for (qsizetype i = std::max<qsizetype>(0, end - kXpWeekDays); i < end; ++i)
        sum += filled.at(i).xp;
    return sum;
}

// The thresholds compare in whole numbers (L × 100 against 115 × P), so 115 after 100
// is exactly "15 % more" and never lost to rounding.
QString XpComparisonData::headline() const
{
    const QList<XpDayPoint> filled = mineFilled();
    const qint64 last = sumLast(filled, 0);
    const qint64 prev = sumLast(filled, kXpWeekDays);
    // The zero cases must come before the ratios: with prev at 0, the first ratio test would hold
    // even for 0 against 0.
    if (last == 0 && prev == 0)
        return QStringLiteral("14 dias sem pontuar");
    if (last == 0)
        return QStringLiteral("Você parou nos últimos 7 dias");
    if (prev == 0)
        return QStringLiteral("Você voltou a pontuar");
    if (last * 100 >= prev * 115)
        return QStringLiteral("Você acelerou nos últimos 7 dias");
    // With prev at 100, a last week of 86 to 114 is steady, while 85 already counts as a fall.
    if (last * 100 > prev * 85)
        return QStringLiteral("Seu ritmo está firme");
    return QStringLiteral("Seu ritmo caiu nos últimos 7 dias");
}

QString XpComparisonData::support() const
{
    const QList<XpDayPoint> filled = mineFilled();
    const qint64 last = sumLast(filled, 0);
    const qint64 prev = sumLast(filled, kXpWeekDays);
    const qint64 diff = last - prev;
    if (last == 0 && prev == 0)
        return QStringLiteral("Uma questão respondida já reacende o gráfico.");
    if (prev == 0)
        return QStringLiteral("%1 XP nos últimos 7 dias.").arg(compactXp(last));
    if (last == 0)
        return QStringLiteral("Os 7 dias anteriores tiveram %1 XP. Dá pra retomar hoje.").arg(compactXp(prev));
    // Strictly under 15 % either way, which matches the headline's steady band: against 100, a
    // difference of 14 lands here and 15 does not.
    if (std::llabs(diff) * 100 < prev * 15)
        return QStringLiteral("%1 XP em 7 dias, quase o mesmo dos 7 anteriores.").arg(compactXp(last));
    if (diff <= 0)
        return QStringLiteral("%1 XP em 7 dias, %2 a menos que nos 7 anteriores.").arg(compactXp(last), compactXp(-diff));
    return QStringLiteral("%1 XP em 7 dias, %2 a mais que nos 7 anteriores.").arg(compactXp(last), compactXp(diff));
}

std::optional<XpDayPoint> XpComparisonData::bestDay() const
{
    std::optional<XpDayPoint> best;
    // The strict comparison keeps the earliest day on a tie, and days without XP are passed over,
    // so an idle window has no best day.
    for (const XpDayPoint &p : mineFilled())
        if (p.xp > 0 && (!best || p.xp > best->xp))
            best = p;
    return best;
}

qint64 XpComparisonData::averageOnActiveDays() const
{
    qint64 sum = 0;
    qint64 count = 0;
    for (const XpDayPoint &p : mineFilled()) {
        if (p.xp > 0) {
            sum += p.xp;
            ++count;
        }
    }
    // Halves away from zero; the sum is positive.
    return count == 0 ? 0 : (2 * sum + count) / (2 * count);
}

} // namespace kelvra
