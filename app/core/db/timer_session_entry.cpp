// fromJson reads the camelCase map and the backend row alike: started_at, duration_seconds,
// activity_type, saved_at and pomodoro_session_number are looked for first, then their
// camelCase spelling; a null counts as absent. Both times are converted to local time.
// A missing duration is 0, a missing activity "estudo", missing or null tags an empty list.
// A row without "studyTopic" but with a "study_group_topic_id" gets a link to that topic
// with empty names and the default colour.

#include "core/db/timer_session_entry.h"

#include "core/utils/iso_date_time.h"
#include "core/models/study_cycle_parse_error.h"

#include <limits>

namespace kelvra {

namespace {

const Json *sessionKey(const Json &map, const char *key)
{
    const auto it = map.find(key);
    // Returns a pointer into the map, not a copy, so the map must outlive it. Treating null as
    // absent lets fromJson read back the nulls that toJson writes for unset values.
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

const Json *sessionEitherKey(const Json &map, const char *snake, const char *camel)
{
    const Json *v = sessionKey(map, snake);
    return v ? v : sessionKey(map, camel);
}

[[noreturn]] void refuseSession(const std::string &why)
{
    // The checks in this file report through this function. Being marked noreturn, it lets callers
    // use a pointer or value right after the check without an else branch.
    throw TimerSessionFormatError(why);
}

QString sessionText(const Json &v, const char *what)
{
    if (!v.is_string())
        refuseSession(std::string(what) + " is not a text");
    return v.get<QString>();
}

std::optional<QString> sessionOptionalText(const Json &map, const char *key)
{
    const Json *v = sessionKey(map, key);
    // Absent is allowed, but a value of another type is refused, not ignored.
    return v ? std::optional<QString>(sessionText(*v, key)) : std::nullopt;
}

// A whole number within 32 bits; a real is truncated toward zero.
int sessionInt(const Json &v, const char *what)
{
    if (!v.is_number())
        refuseSession(std::string(what) + " is not a number");
    const double d = v.is_number_float() ? v.get<double>() : double(v.get<qint64>());
    // Written as a negated range test so that NaN, which fails every comparison, is refused too. A
    // double holds each 32-bit integer exactly, so the limits are sharp: 90.9 passes and becomes
    // 90, while 2147483648 is refused.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        refuseSession(std::string(what) + " is out of range");
    return v.is_number_float() ? int(d) : int(v.get<qint64>());
}

QDateTime sessionTime(const Json &map, const char *snake, const char *camel, const char *missing)
{
    const Json *v = sessionEitherKey(map, snake, camel);
    if (!v)
        refuseSession(missing);
    // Messages name the camelCase key even when the value came from the snake_case one.
    const QDateTime time = parseIsoLocal(sessionText(*v, camel));
    if (!time.isValid())
        refuseSession(std::string(camel) + " is not an ISO-8601 time");
    return time;
}

Json sessionTextOrNull(const std::optional<QString> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

} // namespace

Json TimerSessionEntry::toJson() const
{
    Json tagList = Json::array();
    for (const QString &t : tags)
        tagList.push_back(t);
    // Writes the camelCase spelling only, with each key present and null for an unset value.
    // fromJson accepts this form.
    return Json{{"id", id},
                {"startedAt", isoLocalText(startedAt)},
                {"durationSeconds", durationSeconds},
                {"mode", timerModeName(mode)},
                {"activityType", activityType},
                {"savedAt", isoLocalText(savedAt)},
                {"tags", std::move(tagList)},
                {"notes", sessionTextOrNull(notes)},
                {"pomodoroSessionNumber", pomodoroSessionNumber ? Json(*pomodoroSessionNumber) : Json(nullptr)},
                {"studyTopic", studyTopic ? studyTopic->toJson() : Json(nullptr)},
                {"source", sessionTextOrNull(source)}};
}

TimerSessionEntry TimerSessionEntry::fromJson(const Json &map)
{
    if (!map.is_object())
        refuseSession("a session is not a map");
    TimerSessionEntry e;
    const Json *id = sessionKey(map, "id");
    if (!id)
        refuseSession("Missing id");
    e.id = sessionText(*id, "id");
    e.startedAt = sessionTime(map, "started_at", "startedAt", "Missing startedAt/started_at");
    if (const Json *d = sessionEitherKey(map, "duration_seconds", "durationSeconds"))
        e.durationSeconds = sessionInt(*d, "durationSeconds");
    const Json *mode = sessionKey(map, "mode");
    // A missing mode and an unknown name end in the same refusal: unlike the activity, the mode
    // has no default. A mode that is not text is refused earlier, by sessionText.
    const auto parsedMode = mode ? timerModeFromName(sessionText(*mode, "mode")) : std::nullopt;
    if (!parsedMode)
        refuseSession("mode is neither stopwatch nor pomodoro");
    e.mode = *parsedMode;
    const Json *activity = sessionEitherKey(map, "activity_type", "activityType");
    e.activityType = activity ? sessionText(*activity, "activityType") : QStringLiteral("estudo");
    e.savedAt = sessionTime(map, "saved_at", "savedAt", "Missing savedAt/saved_at");
    if (const Json *tags = sessionKey(map, "tags")) {
        if (!tags->is_array())
            refuseSession("tags is not a list");
        // A single tag that is not text refuses the whole session.
        for (const Json &t : *tags)
            e.tags.append(sessionText(t, "a tag"));
    }
    e.notes = sessionOptionalText(map, "notes");
    if (const Json *n = sessionEitherKey(map, "pomodoro_session_number", "pomodoroSessionNumber"))
        e.pomodoroSessionNumber = sessionInt(*n, "pomodoroSessionNumber");
    // An embedded topic wins over the bare id. A "studyTopic" that is not an object is not refused
    // but falls through to the id branch, and an id that is empty or not text leaves the topic
    // unset.
    if (const Json *topic = sessionKey(map, "studyTopic"); topic && topic->is_object()) {
        try {
            e.studyTopic = StudyTopicRef::fromJson(*topic);
        } catch (const StudyCycleParseError &err) {
            refuseSession(std::string("studyTopic: ") + err.what());
        }
    } else if (const Json *topicId = sessionKey(map, "study_group_topic_id"); topicId && topicId->is_string()
               && !topicId->get<QString>().isEmpty()) {
        StudyTopicRef link;
        link.topicId = topicId->get<QString>();
        e.studyTopic = link;
    }
    e.source = sessionOptionalText(map, "source");
    return e;
}

TimerSessionEntry TimerSessionEntry::copyWith(QString newActivityType, QStringList newTags, std::optional<QString> newNotes,
                                              std::optional<StudyTopicRef> newStudyTopic, bool clearNotes,
                                              bool clearStudyTopic) const
{
    // Starts from a full copy, so id, times, duration, mode, session number and source carry over.
    // Activity and tags are always replaced. For notes and topic an empty argument means "keep",
    // which is why removing them needs a separate flag; the flag wins if a new value is given as
    // well.
    TimerSessionEntry e = *this;
    e.activityType = std::move(newActivityType);
    e.tags = std::move(newTags);
    if (clearNotes)
        e.notes.reset();
    else if (newNotes)
        e.notes = std::move(newNotes);
    if (clearStudyTopic)
        e.studyTopic.reset();
    else if (newStudyTopic)
        e.studyTopic = std::move(newStudyTopic);
    return e;
}

QString TimerSessionEntry::toString() const
{
    // Whole minutes, with the remainder dropped: 119 seconds shows as 1min.
    return QStringLiteral("TimerSession(id: %1, duration: %2min, activity: %3)").arg(id).arg(durationSeconds / 60).arg(activityType);
}

} // namespace kelvra
