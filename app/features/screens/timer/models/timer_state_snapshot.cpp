/*
 * Writes a timer snapshot to a JSON map and reads it back strictly. The small readers at the top
 * share one rule: a key that is absent and a key that holds null are the same, while a value of
 * the wrong kind ends the read with an exception. fromJson() fills a snapshot that starts from the
 * struct's defaults, so a caller gets either a complete snapshot or a throw, not a half-read one.
 */
#include "features/screens/timer/models/timer_state_snapshot.h"

#include "core/utils/iso_date_time.h"
#include "platform/async/clock.h"

#include <limits>

namespace kelvra {

namespace {

// Being noreturn, it lets the code after a failed check use the value without an else branch.
[[noreturn]] void refuseSnapshot(const std::string &why)
{
    throw TimerSnapshotFormatError(why);
}

// The pointer leads into the map, so it is good only while that map lives unchanged.
const Json *snapshotKey(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

QString snapshotText(const Json &map, const char *key)
{
    const Json *v = snapshotKey(map, key);
    if (!v || !v->is_string())
        refuseSnapshot(std::string(key) + " is missing or not a text");
    return v->get<QString>();
}

std::optional<qint64> snapshotInteger(const Json &map, const char *key)
{
    const Json *v = snapshotKey(map, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number_integer())
        refuseSnapshot(std::string(key) + " is not an integer");
    return v->get<qint64>();
}

// Checks the range before narrowing: without it a stored 4294967321 would typically come out as
// 25.
std::optional<int> snapshotInt32(const Json &map, const char *key)
{
    const auto v = snapshotInteger(map, key);
    if (v && (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()))
        refuseSnapshot(std::string(key) + " is out of range");
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

template<typename T>
Json snapshotOrNull(const std::optional<T> &v)
{
    // Both branches are made Json explicitly because the conditional operator needs one common
    // type.
    return v ? Json(*v) : Json(nullptr);
}

} // namespace

Json TimerStateSnapshot::toJson() const
{
    // The timestamp is taken at each call, so two maps of the same snapshot can differ; compare
    // the other keys instead.
    return Json{{"startedAt", isoLocalText(startedAt)},
                {"mode", timerModeName(mode)},
                {"activity", activity},
                {"targetDurationMs", snapshotOrNull(targetDurationMs)},
                {"pomodoroWorkMinutes", snapshotOrNull(pomodoroWorkMinutes)},
                {"pomodoroCurrentPhase", snapshotOrNull(pomodoroCurrentPhase)},
                {"pomodoroCompletedSessions", snapshotOrNull(pomodoroCompletedSessions)},
                {"isPaused", isPaused},
                {"pausedElapsedMs", snapshotOrNull(pausedElapsedMs)},
                {"studyTopic", snapshotOrNull(studyTopic)},
                {"timestamp", isoLocalText(Clock::now())}};
}

TimerStateSnapshot TimerStateSnapshot::fromJson(const Json &map)
{
    if (!map.is_object())
        refuseSnapshot("the snapshot is not a map");
    TimerStateSnapshot s;
    s.startedAt = parseIsoLocal(snapshotText(map, "startedAt"));
    if (!s.startedAt.isValid())
        refuseSnapshot("startedAt is not an ISO-8601 time");
    const auto mode = timerModeFromName(snapshotText(map, "mode"));
    if (!mode)
        refuseSnapshot("mode is neither stopwatch nor pomodoro");
    s.mode = *mode;
    if (const Json *activity = snapshotKey(map, "activity")) {
        if (!activity->is_string())
            refuseSnapshot("activity is not a text");
        s.activity = activity->get<QString>();
    }
    s.targetDurationMs = snapshotInteger(map, "targetDurationMs");
    s.pomodoroWorkMinutes = snapshotInt32(map, "pomodoroWorkMinutes");
    // Only the kind and the 32-bit range are checked; the index comes back as stored, even outside
    // 0 to 2.
    s.pomodoroCurrentPhase = snapshotInt32(map, "pomodoroCurrentPhase");
    s.pomodoroCompletedSessions = snapshotInt32(map, "pomodoroCompletedSessions");
    if (const Json *paused = snapshotKey(map, "isPaused")) {
        if (!paused->is_boolean())
            refuseSnapshot("isPaused is not a boolean");
        s.isPaused = paused->get<bool>();
    }
    s.pausedElapsedMs = snapshotInteger(map, "pausedElapsedMs");
    if (const Json *topic = snapshotKey(map, "studyTopic"); topic && topic->is_object())
        s.studyTopic = *topic;
    return s;
}

} // namespace kelvra
