/*
 * Converts a streak to and from JSON and judges whether it is still alive. The judgement compares
 * calendar dates with the current study day each time it is asked, so a held value turns from
 * alive to broken as days pass, without being changed.
 */
#include "core/user/streak/streak_data.h"

#include "core/utils/study_day.h"

namespace kelvra {

QDateTime StreakData::parseTime(const QString &text)
{
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (t.isValid())
        return t;
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

namespace {
std::optional<QDateTime> streakTime(const Json &o, const char *key)
{
    // A missing key and unparsable text both become none, which makes fromJson refuse the object.
    const auto text = optString(o, key);
    const QDateTime t = text ? StreakData::parseTime(*text) : QDateTime();
    return t.isValid() ? std::optional(t) : std::nullopt;
}
} // namespace

std::optional<StreakData> StreakData::fromJson(const Json &o)
{
    // The count must be a JSON integer: 5 passes, "5" does not.
    if (!o.is_object() || !o.contains("current_streak") || !o["current_streak"].is_number_integer())
        return std::nullopt;
    const auto last = streakTime(o, "last_activity_date");
    const auto fetched = streakTime(o, "fetched_at");
    if (!last || !fetched)
        return std::nullopt;
    return StreakData{static_cast<int>(o["current_streak"].get<qint64>()), *last, *fetched};
}

Json StreakData::toJson() const
{
    // Only the calendar date counts, so it is kept as a plain date: read back on any
    // time zone it names the same day.
    return Json{{"current_streak", currentStreak},
                {"last_activity_date", lastActivityDate.date().toString(Qt::ISODate)},
                {"fetched_at", fetchedAt.toString(Qt::ISODateWithMs)}};
}

StreakStatus StreakData::status() const
{
    if (currentStreak <= 0)
        return StreakStatus::desativado;
    // If today is the 10th and the count is 4, a last activity on the 10th is ativo, on the 9th
    // inativo and still shown as 4, on the 8th desativado and shown as 0. A date after today also
    // ends as desativado.
    const QDate day = lastActivityDate.date();
    const QDate today = StudyDay::today();
    if (day == today)
        return StreakStatus::ativo;
    if (day == today.addDays(-1))
        return StreakStatus::inativo;
    return StreakStatus::desativado;
}

} // namespace kelvra
