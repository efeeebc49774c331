/*
 * Turns the profile and the config switches into a SmartNotificationSyncState, compares it with
 * the JSON text kept in settings, and calls the reminder services according to the difference.
 * syncForUser reads the old state first, then schedules or cancels, and writes the new state last,
 * so the stored text describes the last sync that ran to its end. clearAll cancels and removes
 * that text, which makes the next sync behave like a first one. The study cycle takes part through
 * callbacks held in a function-local static, each tested before it is called.
 */
#include "core/services/notification_bootstrap_service.h"

#include "core/db/app_storage.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/services/config_service.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {

// A present key must hold its type; a missing one takes its default.
template<typename T, typename Read>
bool readInto(const Json &o, const char *key, T &out, Read read)
{
    // A missing key returns true and leaves out untouched, so the default member initialiser of
    // the state survives and text that lacks a key still loads.
    if (!o.contains(key))
        return true;
    const auto v = read(o, key);
    if (!v)
        return false;
    out = T(*v);
    return true;
}

} // namespace

// The key names must match the ones fromText reads: a key renamed on one side only counts as
// missing there, and its field silently falls back to its default.
Json SmartNotificationSyncState::toJson() const
{
    Json o = Json::object();
    o["notificationsEnabled"] = notificationsEnabled;
    o["streakReminder"] = switches.streak;
    o["studyGoalReminder"] = switches.studyGoal;
    o["dailyMotivation"] = switches.motivation;
    o["weeklyRecap"] = switches.weeklyRecap;
    // No time is stored as an explicit null, which fromText accepts as no time.
    o["dailyTime"] = dailyTime ? Json(*dailyTime) : Json(nullptr);
    o["currentStreak"] = currentStreak;
    return o;
}

std::optional<SmartNotificationSyncState> SmartNotificationSyncState::fromText(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const auto parsed = parseJson(*text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json &o = *parsed;
    SmartNotificationSyncState s;
    const auto b = [](const Json &j, const char *k) { return optBool(j, k); };
    // The chain stops at the first key of the wrong type. Fields read before it are already filled
    // in, but the whole state is dropped below, so no caller sees a half-read one.
    bool ok = readInto(o, "notificationsEnabled", s.notificationsEnabled, b)
        && readInto(o, "streakReminder", s.switches.streak, b)
        && readInto(o, "studyGoalReminder", s.switches.studyGoal, b)
        && readInto(o, "dailyMotivation", s.switches.motivation, b)
        && readInto(o, "weeklyRecap", s.switches.weeklyRecap, b)
        && readInto(o, "currentStreak", s.currentStreak, [](const Json &j, const char *k) { return optInt(j, k); });
    if (!ok)
        return std::nullopt;
    if (o.contains("dailyTime") && !o["dailyTime"].is_null()) {
        if (!o["dailyTime"].is_string())
            return std::nullopt;
        s.dailyTime = readString(o, "dailyTime");
    }
    return s;
}

NotificationBootstrapService::NotificationBootstrapService() : m_config(ConfigService::instance()) {}

NotificationBootstrapService &NotificationBootstrapService::instance()
{
    static NotificationBootstrapService service;
    return service;
}

// No result means nothing usable is stored. syncForUser then forces every reminder if
// notifications are on, and cancels everything if they are off.
std::optional<SmartNotificationSyncState> NotificationBootstrapService::savedState()
{
    const QString key = QLatin1String(kSyncStateKey);
    return SmartNotificationSyncState::fromText(AppStorage::settings().getString(key));
}

StudyCycleReminders &NotificationBootstrapService::studyCycle()
{
    // Function-local: registrations run while the library's statics are initialised.
    static StudyCycleReminders reminders;
    return reminders;
}

bool NotificationBootstrapService::setStudyCycleReminders(StudyCycleReminders reminders)
{
    // Replaces the whole set: a callback left unset in the new one is unset from here on, whatever
    // was registered before.
    studyCycle() = std::move(reminders);
    return true;
}

QCoro::Task<> NotificationBootstrapService::syncForUser(std::optional<UserProfile> profile)
{
    if (!profile)
        co_return;
    SmartNotificationSyncState next;
    // The switch is not read when the guardian's rules forbid reminders.
    next.notificationsEnabled =
        GuardianStatusService::instance().remindersAllowed() && m_config.getNotificationsEnabled();
    next.switches = {m_config.getStreakReminderEnabled(), m_config.getStudyGoalReminderEnabled(),
                     m_config.getDailyMotivationEnabled(), m_config.getWeeklyRecapEnabled()};
    next.dailyTime = profile->dailyTime;
    next.currentStreak = profile->currentStreak;
    // Must be read before the write at the end of this method, or the new state would be compared
    // with itself and nothing would be forced.
    const auto saved = savedState();

    if (next.notificationsEnabled) {
        // Runs on every sync with notifications on, without comparing states. It is not awaited,
        // so it may still be working when this method finishes, and its errors do not stop the
        // smart reminders.
        if (studyCycle().sync)
            fireAndForget(ignoringErrors(studyCycle().sync(), "study reminders"), "study reminders");
        // True in this branch when nothing was saved or the saved state was off. It stands first
        // in each condition below, so saved is dereferenced only when it holds a value.
        const bool enabledChanged = !saved || saved->notificationsEnabled != next.notificationsEnabled;
        SmartReminderSwitches force;
        // With all else equal, a streak going from 4 to 5 forces the streak reminder alone; a
        // changed dailyTime, including from none to some, forces only the study goal.
        force.streak = enabledChanged || saved->switches.streak != next.switches.streak
            || saved->currentStreak != next.currentStreak;
        force.studyGoal = enabledChanged || saved->switches.studyGoal != next.switches.studyGoal
            || saved->dailyTime != next.dailyTime;
        force.motivation = enabledChanged || saved->switches.motivation != next.switches.motivation;
        force.weeklyRecap = enabledChanged || saved->switches.weeklyRecap != next.switches.weeklyRecap;
        co_await SmartNotificationService::instance().ensureConfigured(next.currentStreak, next.dailyTime, next.switches,
                                                                       force);
    } else if (!saved || saved->notificationsEnabled) {
        // Reached on a first sync or on the change from on to off. If the saved state was already
        // off, nothing is cancelled again and only the state is rewritten.
        co_await SmartNotificationService::instance().cancelAll();
        // Forget what was scheduled, so the cycle's reminders come back once allowed again
        // even if the cycle itself did not change meanwhile.
        if (studyCycle().cancelAll)
            co_await studyCycle().cancelAll();
    }
    // Comes after the awaited steps: if one of them throws, the old state stays stored and the
    // next sync finds the same difference again.
    AppStorage::settings().setString(QLatin1String(kSyncStateKey), toJsonText(next.toJson()));
}

QCoro::Task<> NotificationBootstrapService::clearAll()
{
    // The same order as in syncForUser: smart reminders first, then the cycle's. The cycle's
    // cached state is reset only after its cancellation has finished.
    co_await SmartNotificationService::instance().cancelAll();
    if (studyCycle().cancelAll)
        co_await studyCycle().cancelAll();
    if (studyCycle().resetCycle)
        studyCycle().resetCycle();
    AppStorage::settings().remove(QLatin1String(kSyncStateKey));
}

} // namespace kelvra
