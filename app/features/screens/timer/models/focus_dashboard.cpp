/*
 * Describes a dashboard query, reads its answer and derives what a view needs from it. A query
 * yields request parameters and a text key from the same four fields. FocusDashboard::fromJson
 * checks the activity's type first, then fills the range, whose today is the fallback for its
 * other required dates, and then the figures and lists. Afterwards denseSeries combines the range
 * with the sparse series by stepping through the two bucket functions, which must agree on where a
 * bucket starts.
 */
#include "features/screens/timer/models/focus_dashboard.h"

#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_json.h"
#include "platform/async/clock.h"

#include <QHash>

namespace kelvra {

namespace {
// Indexed by the enum's value in both directions, so the order must match FocusGrain, and a new
// grain also needs the loop bound below raised.
constexpr const char *kFocusGrainNames[] = {"day", "week", "month"};

FocusGrain focusGrainNamed(const Json &value)
{
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        for (int i = 0; i < 3; ++i)
            if (name == kFocusGrainNames[i])
                return FocusGrain(i);
    }
    // An unknown name or a non-text value is read as the day grain.
    return FocusGrain::day;
}
} // namespace

QString focusGrainName(FocusGrain grain)
{
    return QString::fromLatin1(kFocusGrainNames[int(grain)]);
}

Json FocusDashboardQuery::params() const
{
    Json p = Json::object();
    // The key is sent even without a start date: an explicit null stands for all time.
    p["p_from"] = from ? Json(StudyDay::iso(*from)) : Json(nullptr);
    p["p_to"] = StudyDay::iso(to);
    p["p_activity"] = activity ? Json(*activity) : Json(nullptr);
    p["p_grain"] = focusGrainName(grain);
    return p;
}

// Joins all four query fields, so queries that differ in period or grain get different keys.
QString FocusDashboardQuery::key() const
{
    return (from ? StudyDay::iso(*from) : QStringLiteral("all")) + QLatin1Char('_') + StudyDay::iso(to) + QLatin1Char('_')
           + activity.value_or(QStringLiteral("focus")) + QLatin1Char('_') + focusGrainName(grain);
}

FocusKpi FocusKpi::fromJson(const Json &value)
{
    const Json k = focusMap(value);
    // Filled by position, so this order must follow the field declarations; all are int, and a
    // swap would still compile.
    return {focusInt(focusAt(k, "focus_seconds")),   focusInt(focusAt(k, "sessions")),
            focusInt(focusAt(k, "break_seconds")),   focusInt(focusAt(k, "break_sessions")),
            focusInt(focusAt(k, "active_days")),     focusInt(focusAt(k, "pomodoro_sessions")),
            focusInt(focusAt(k, "longest_session_seconds"))};
}

FocusBucket FocusBucket::fromJson(const Json &value)
{
    const Json row = focusMap(value);
    return {focusDate(focusAt(row, "b")).value_or(QDate(2000, 1, 1)), focusInt(focusAt(row, "s")),
            focusInt(focusAt(row, "n")), focusInt(focusAt(row, "a"))};
}

FocusWeekResult FocusWeekResult::fromJson(const Json &value)
{
    const Json row = focusMap(value);
    return {focusDate(focusAt(row, "week_start")).value_or(QDate(2000, 1, 1)), focusInt(focusAt(row, "s")),
            focusOptInt(row, "position"), focusOptInt(row, "participants")};
}

FocusDashboard FocusDashboard::fromJson(const Json &value)
{
    const Json answer = focusMap(value);
    const Json range = focusMap(focusAt(answer, "range"));
    const Json &activity = focusAt(range, "activity");
    // Checked before anything else is read. The activity is not stored in the result; only its
    // type matters here.
    if (!activity.is_null() && !activity.is_string())
        throw FocusShapeError("range.activity is not text");

    FocusDashboard d;
    const QDate now = StudyDay::today();
    FocusDashboardRange &r = d.range;
    // Must be read before the dates below, which fall back to it when missing.
    r.today = focusDate(focusAt(range, "today")).value_or(now);
    r.from = focusDate(focusAt(range, "from")).value_or(r.today);
    r.to = focusDate(focusAt(range, "to")).value_or(r.today);
    r.days = focusInt(focusAt(range, "days"));
    r.prevFrom = focusDate(focusAt(range, "prev_from")).value_or(r.today);
    // Stays none when absent, and hasComparison relies on telling that apart from a real date.
    r.firstDay = focusDate(focusAt(range, "first_day"));
    r.grain = focusGrainNamed(focusAt(range, "grain"));
    r.heatFrom = focusDate(focusAt(range, "heat_from")).value_or(r.today);

    d.kpi = FocusKpi::fromJson(focusAt(answer, "kpi"));
    d.prevKpi = FocusKpi::fromJson(focusAt(answer, "prev_kpi"));
    for (const Json &row : focusList(focusAt(answer, "series")))
        d.series.push_back(FocusBucket::fromJson(row));
    const Json &hours = focusAt(answer, "hours");
    if (hours.is_array())
        for (const Json &h : hours)
            d.hours.push_back(focusInt(h));
    // Pads at the end so that indexes 0 to 23 exist even when the list is short or missing.
    while (d.hours.size() < 24)
        d.hours.push_back(0);
    for (const Json &row : focusList(focusAt(answer, "weekdays")))
        d.weekdays.push_back(FocusWeekdayStat::fromJson(row));
    for (const Json &row : focusList(focusAt(answer, "activities")))
        d.activities.push_back(FocusActivityStat::fromJson(row));
    for (const Json &row : focusList(focusAt(answer, "tags")))
        d.tags.push_back(FocusTagStat::fromJson(row));
    // Rows without a readable date are skipped; if a day comes twice, the later row replaces the
    // earlier.
    for (const Json &row : focusList(focusAt(answer, "heatmap")))
        if (const auto day = focusDate(focusAt(row, "d")))
            d.heatmap.insert(*day, focusInt(focusAt(row, "s")));
    d.records = FocusRecords::fromJson(focusAt(answer, "records"));
    for (const Json &row : focusList(focusAt(answer, "ranking")))
        d.ranking.push_back(FocusWeekResult::fromJson(row));
    d.week = FocusWeek::fromJson(focusAt(answer, "week"));
    return d;
}

QDate focusBucketOf(const QDate &date, FocusGrain grain)
{
    switch (grain) {
    case FocusGrain::day:
        return date;
    case FocusGrain::week:
        // Wednesday the 5th is day 3, so it goes back three days to Sunday the 2nd; a Sunday goes
        // back none.
        return date.addDays(-(date.dayOfWeek() % 7)); // Monday is 1, Sunday 7 → 0
    case FocusGrain::month:
        return QDate(date.year(), date.month(), 1);
    }
    return date;
}

QDate focusNextBucket(const QDate &bucket, FocusGrain grain)
{
    switch (grain) {
    case FocusGrain::day:
        return bucket.addDays(1);
    case FocusGrain::week:
        return bucket.addDays(7);
    case FocusGrain::month: {
        // Starting from the 1st makes any day of the month work: January 31 leads to February 1.
        const QDate first(bucket.year(), bucket.month(), 1);
        return first.addMonths(1);
    }
    }
    return bucket.addDays(1);
}

// Looks up each expected bucket start among the received ones. For weeks from Wednesday the 5th to
// Tuesday the 18th, the result starts on the 2nd, 9th and 16th, so the first bucket can begin
// before range.from.
std::vector<FocusBucket> FocusDashboard::denseSeries() const
{
    std::vector<FocusBucket> dense;
    // An invalid or reversed range gives an empty series, and the loop below relies on valid dates
    // in order.
    if (!range.from.isValid() || !range.to.isValid() || range.from > range.to)
        return dense;
    QHash<QDate, FocusBucket> byDay;
    // Keyed by the received date: a repeated one keeps its last row, and one that is not a bucket
    // start is not found by the loop and drops out.
    for (const FocusBucket &bucket : series)
        byDay.insert(bucket.b, bucket);
    const QDate last = focusBucketOf(range.to, range.grain);
    for (QDate b = focusBucketOf(range.from, range.grain); b <= last; b = focusNextBucket(b, range.grain)) {
        const auto it = byDay.constFind(b);
        dense.push_back(it != byDay.constEnd() ? *it : FocusBucket{b, 0, 0, 0});
    }
    return dense;
}

// Needs a known first day. Then either the previous period starts on or after that day, or it has
// focus seconds of its own, which covers a period that began before the first day.
bool FocusDashboard::hasComparison() const
{
    if (!range.firstDay)
        return false;
    return range.prevFrom >= *range.firstDay || prevKpi.focusSeconds > 0;
}

// The records' total counts too, so a period without focus is not empty for a student with earlier
// focus.
bool FocusDashboard::isEmpty() const
{
    return kpi.focusSeconds == 0 && kpi.breakSeconds == 0 && records.totalSeconds == 0;
}

} // namespace kelvra
