// Decoding of the cycle dashboard reply. Every field has a rule (integer, optional real,
// flag, text, date, day) and a default, so a reply from an older or newer server, or one
// with a mistyped field, still gives a dashboard.

#include "core/db/study_cycle_dashboard.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <cmath>

namespace kelvra {

namespace {

const Json &dashField(const Json &object, const char *key)
{
    // A null value with static lifetime, so that a reference to it can be returned. It matches
    // none of the type tests in the readers, which then fall through to their defaults. Otherwise
    // the reference points into the given object, which must outlive its use.
    static const Json missing;
    if (!object.is_object())
        return missing;
    const auto it = object.find(key);
    return it == object.end() ? missing : *it;
}

qint64 dashInt(const Json &object, const char *key)
{
    const Json &v = dashField(object, key);
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 1.5 becomes 2. The limit of 9.0e18 lies below 2^63, so llround is never given a value it
        // cannot represent; larger, infinite or NaN values become 0.
        return std::isfinite(d) && std::abs(d) < 9.0e18 ? qint64(std::llround(d)) : 0;
    }
    if (v.is_string()) {
        bool ok = false;
        // The whole trimmed text must be a decimal integer: " 42 " gives 42, but "90.5" gives 0,
        // although the number 90.5 would have been rounded to 91.
        const qint64 n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

std::optional<double> dashReal(const Json &object, const char *key)
{
    const Json &v = dashField(object, key);
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
        // Qt also parses texts such as "inf" and "nan" successfully, so the finite test is needed
        // besides ok.
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

bool dashFlag(const Json &object, const char *key)
{
    const Json &v = dashField(object, key);
    // The text form must be exactly "true": "True" and the number 1 both count as false.
    return (v.is_boolean() && v.get<bool>()) || (v.is_string() && v.get<std::string>() == "true");
}

QString dashText(const Json &object, const char *key, const QString &fallback = {})
{
    const Json &v = dashField(object, key);
    // The fallback does not apply to an empty text, which is returned as it is. Numbers and flags
    // are turned into text, so an id sent as 17 becomes "17"; only a missing key, null, a list or
    // an object gives the fallback.
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    if (v.is_number_float())
        return QString::number(v.get<double>());
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return fallback;
}

std::optional<QDateTime> dashOptionalDate(const Json &object, const char *key)
{
    const Json &v = dashField(object, key);
    if (!v.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(v.get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text that does not parse as a date-time gets a second chance as a plain date, taken as the
    // first moment of that day in local time. startOfDay also copes with days on which a clock
    // change skips midnight.
    if (!dt.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            dt = date.startOfDay();
    }
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

QDateTime dashDate(const Json &object, const char *key)
{
    // A missing or unreadable time becomes the current moment, so callers that must tell "none"
    // apart use dashOptionalDate.
    return dashOptionalDate(object, key).value_or(Clock::now().toLocalTime());
}

QDate dashDay(const Json &object, const char *key)
{
    // A plain date is read as it stands; making it a local date-time first would cost a
    // zone lookup per row.
    if (const Json &v = dashField(object, key); v.is_string()) {
        const QDate plain = QDate::fromString(QString::fromStdString(v.get<std::string>()).trimmed(), Qt::ISODate);
        if (plain.isValid())
            return plain;
    }
    // Reached for a missing key, a value that is not text, or text Qt cannot read as a date. If
    // this gives nothing either, the day is today: a row with a bad day is kept under today's
    // date, not dropped.
    const auto dt = dashOptionalDate(object, key);
    return dt ? dashDayKey(*dt) : StudyDay::today();
}

Json dashObject(const Json &object, const char *key)
{
    const Json &v = dashField(object, key);
    // Returns a copy, so the caller can keep it in a local and read from it. Anything that is not
    // an object becomes an empty one, and all reads from it give defaults.
    return v.is_object() ? v : Json::object();
}

template <typename T, typename Read>
std::vector<T> dashList(const Json &object, const char *key, Read read)
{
    std::vector<T> out;
    const Json &v = dashField(object, key);
    if (!v.is_array())
        return out;
    // Elements that are not objects are skipped, so the result can be shorter than the array: one
    // object, a null and a 3 give one row. The box reader differs here, keeping a default row for
    // each such element.
    for (const Json &element : v)
        if (element.is_object())
            out.push_back(read(element));
    return out;
}

DashTotals readTotals(const Json &o)
{
    // Filled by position, so the keys must follow the member order of DashTotals.
    return {dashInt(o, "invested_seconds"), dashInt(o, "target_seconds"), dashInt(o, "manual_seconds"),
            dashInt(o, "sessions_count"),   dashInt(o, "blocks_planned"), dashInt(o, "blocks_done"),
            dashInt(o, "blocks_skipped"),   dashInt(o, "topics_completed")};
}

DashTopic readTopic(const Json &o)
{
    DashTopic t;
    t.topicId = dashText(o, "topic_id");
    t.name = dashText(o, "name");
    t.subjectName = dashText(o, "subject_name");
    t.groupLabel = dashText(o, "group_label");
    // The colour is used only when the key is missing or holds no plain value; an empty text from
    // the server is kept.
    t.groupColorHex = dashText(o, "group_color_hex", QStringLiteral("#8B45A3"));
    t.investedSeconds = dashInt(o, "invested_seconds");
    t.targetSeconds = dashInt(o, "target_seconds");
    t.sessionsCount = dashInt(o, "sessions_count");
    t.neverStudied = dashFlag(o, "never_studied");
    t.lastStudiedAt = dashOptionalDate(o, "last_studied_at");
    return t;
}

} // namespace

StudyCycleDashboard StudyCycleDashboard::fromJson(const Json &json)
{
    // The readers look keys up through dashField, so even a reply that is not an object gives a
    // dashboard: counts are 0, days are today, lists are empty and no group is set.
    StudyCycleDashboard d;
    d.weeksRequested = dashInt(json, "weeks_requested");
    d.weekStart = dashDay(json, "week_start");
    d.rangeFrom = dashDay(json, "range_from");
    d.today = dashDay(json, "today");
    // Null or missing leaves the group unset. Any other value goes through dashText, so the number
    // 7 becomes the id "7".
    if (const Json &g = dashField(json, "group_id"); !g.is_null())
        d.groupId = dashText(json, "group_id");
    d.generatedAt = dashDate(json, "generated_at");

    const Json summary = dashObject(json, "summary");
    // The current totals lie directly in the summary object, beside weeks_count and xp, while the
    // previous ones sit in its nested "prev" object with the same keys. That is why readTotals
    // serves both.
    d.summary.totals = readTotals(summary);
    d.summary.prev = readTotals(dashObject(summary, "prev"));
    d.summary.weeksCount = dashInt(summary, "weeks_count");
    d.summary.activeDays = dashInt(summary, "active_days");
    d.summary.xp = dashInt(summary, "xp");
    d.summary.adherence = dashReal(summary, "adherence");

    // The values are matched to DashWeek by position, not by key, so a change in the order of its
    // members must be repeated here. The row readers below that use braces depend on the same
    // rule.
    d.weeks = dashList<DashWeek>(json, "weeks", [](const Json &o) {
        return DashWeek{dashDay(o, "week_start"),        dashFlag(o, "is_current"),
                        dashInt(o, "target_seconds"),    dashInt(o, "invested_seconds"),
                        dashInt(o, "manual_seconds"),    dashInt(o, "sessions_count"),
                        dashInt(o, "blocks_planned"),    dashInt(o, "blocks_done"),
                        dashInt(o, "blocks_skipped"),    dashInt(o, "topics_total"),
                        dashInt(o, "topics_completed")};
    });
    d.days = dashList<DashDay>(json, "days", [](const Json &o) {
        return DashDay{dashDay(o, "day"),          dashInt(o, "invested_seconds"), dashInt(o, "manual_seconds"),
                       dashInt(o, "sessions_count"), dashInt(o, "blocks_done"),     dashInt(o, "blocks_skipped")};
    });
    d.weekday = dashList<DashWeekday>(json, "weekday", [](const Json &o) {
        return DashWeekday{dashInt(o, "weekday"), dashInt(o, "invested_seconds"), dashInt(o, "active_days")};
    });
    d.groups = dashList<DashGroup>(json, "groups", [](const Json &o) {
        return DashGroup{dashText(o, "group_id"),
                         dashText(o, "label"),
                         dashText(o, "color_hex", QStringLiteral("#8B45A3")),
                         dashText(o, "icon_name", QStringLiteral("target")),
                         dashFlag(o, "is_active"),
                         dashInt(o, "invested_seconds"),
                         dashInt(o, "target_seconds"),
                         dashInt(o, "blocks_done"),
                         dashInt(o, "blocks_planned")};
    });
    d.subjects = dashList<DashSubject>(json, "subjects", [](const Json &o) {
        return DashSubject{dashText(o, "subject_id"),       dashText(o, "name"),
                           dashText(o, "group_label"),      dashInt(o, "invested_seconds"),
                           dashInt(o, "target_seconds"),    dashInt(o, "topics_total"),
                           dashInt(o, "topics_completed")};
    });
    d.intents = dashList<DashIntent>(json, "intents",
                                     [](const Json &o) { return DashIntent{dashText(o, "intent"), dashInt(o, "seconds")}; });
    // The reply nests both topic lists under "topics", whereas the dashboard holds them side by
    // side. Without that object both lists are empty.
    const Json topics = dashObject(json, "topics");
    d.top = dashList<DashTopic>(topics, "top", readTopic);
    d.neglected = dashList<DashTopic>(topics, "neglected", readTopic);
    d.pace = dashList<DashPace>(json, "pace", [](const Json &o) {
        DashPace p;
        p.groupId = dashText(o, "group_id");
        p.label = dashText(o, "label");
        p.colorHex = dashText(o, "color_hex", QStringLiteral("#8B45A3"));
        // A missing target date becomes today, while days_until is read on its own and becomes 0;
        // neither is computed from the other.
        p.targetDate = dashDay(o, "target_date");
        p.daysUntil = dashInt(o, "days_until");
        p.weeksLeft = dashInt(o, "weeks_left");
        p.topicsTotal = dashInt(o, "topics_total");
        p.topicsNever = dashInt(o, "topics_never");
        p.coverageRatio = dashReal(o, "coverage_ratio").value_or(0.0);
        p.currentWeekSeconds = dashInt(o, "current_week_seconds");
        return p;
    });
    const Json streak = dashObject(json, "streak");
    d.streak.current = dashInt(streak, "current");
    d.streak.longest = dashInt(streak, "longest");
    // Read through dashOptionalDate because dashDay would replace a missing day with today and so
    // invent a study day. Here a missing or unreadable value leaves lastDay unset.
    if (const auto last = dashOptionalDate(streak, "last_day"))
        d.streak.lastDay = dashDayKey(*last);
    return d;
}

} // namespace kelvra
