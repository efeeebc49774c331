/*
 * Reads the personal records and the small row types that cockpit and dashboard answers are built
 * from. Each reader first reduces its input to an object, then fills a value field by field, with
 * focusText supplying the texts. FocusRecords::fromJson passes each record block to
 * FocusRecord::fromJson with the name of the key that holds its date, as that name differs between
 * records.
 */
#include "features/screens/timer/models/focus_records.h"

#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_json.h"
#include "platform/async/clock.h"

namespace kelvra {

QString focusText(const Json &object, const char *key, const QString &fallback)
{
    const Json &value = focusAt(object, key);
    if (value.is_null())
        return fallback;
    if (value.is_string())
        return value.get<QString>();
    // A number 42 becomes "42", so an id sent as a number is still usable.
    return QString::fromStdString(value.dump());
}

std::optional<FocusRecord> FocusRecord::fromJson(const Json &value, const char *dateKey)
{
    const Json block = focusMap(value);
    if (block.empty())
        return std::nullopt;
    const int seconds = focusInt(focusAt(block, "seconds"));
    if (seconds <= 0)
        return std::nullopt;
    const Json &dateValue = focusAt(block, dateKey);
    // The date is tried first, then the same text as a local instant; when both fail the record is
    // kept without a date.
    std::optional<QDate> date = focusDate(dateValue);
    if (!date)
        if (const auto instant = focusInstant(dateValue))
            date = StudyDay::dateOf(*instant);
    return FocusRecord{seconds, date};
}

FocusRecords FocusRecords::fromJson(const Json &value)
{
    const Json block = focusMap(value);
    FocusRecords r;
    r.bestDay = FocusRecord::fromJson(focusAt(block, "best_day"), "day");
    r.bestWeek = FocusRecord::fromJson(focusAt(block, "best_week"), "week_start");
    r.bestMonth = FocusRecord::fromJson(focusAt(block, "best_month"), "month");
    r.longestSession = FocusRecord::fromJson(focusAt(block, "longest_session"), "at");
    // The temporary object lives until the end of this statement, long enough for focusInt to read
    // the reference into it.
    r.bestStreakDays = focusInt(focusAt(focusMap(focusAt(block, "best_streak")), "days"));
    r.currentStreak = focusInt(focusAt(block, "current_streak"));
    const Json position = focusMap(focusAt(block, "best_position"));
    // An empty or missing block leaves the position none; a block without a readable position
    // gives 0.
    if (!position.empty())
        r.bestPosition = focusInt(focusAt(position, "position"));
    r.weeksRanked = focusInt(focusAt(block, "weeks_ranked"));
    r.podiums = focusInt(focusAt(block, "podiums"));
    r.totalSeconds = focusInt(focusAt(block, "total_seconds"));
    r.firstDay = focusDate(focusAt(block, "first_day"));
    return r;
}

FocusTodayItem FocusTodayItem::fromJson(const Json &value)
{
    const Json item = focusMap(value);
    FocusTodayItem t;
    t.id = focusText(item, "id");
    // Without a readable start, the item is given the current local time.
    t.startedAt = focusInstant(focusAt(item, "started_at")).value_or(Clock::now().toLocalTime());
    t.seconds = focusInt(focusAt(item, "seconds"));
    // The fallback covers an absent or null activity; an empty text stays empty.
    t.activity = focusText(item, "activity", QStringLiteral("estudo"));
    return t;
}

FocusWeekdayStat FocusWeekdayStat::fromJson(const Json &value)
{
    const Json row = focusMap(value);
    // Filled by position in the order dow, s, a, n, which differs from the tag row's; four ints
    // would hide a swap.
    return {focusInt(focusAt(row, "dow")), focusInt(focusAt(row, "s")), focusInt(focusAt(row, "a")),
            focusInt(focusAt(row, "n"))};
}

FocusTagStat FocusTagStat::fromJson(const Json &value)
{
    const Json row = focusMap(value);
    return {focusText(row, "tag"), focusInt(focusAt(row, "s")), focusInt(focusAt(row, "n"))};
}

FocusActivityStat FocusActivityStat::fromJson(const Json &value)
{
    const Json row = focusMap(value);
    // The row's "key" member is a text field of the data, read like any other.
    return {focusText(row, "key"), focusInt(focusAt(row, "s"))};
}

} // namespace kelvra
