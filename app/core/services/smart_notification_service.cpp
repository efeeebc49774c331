/*
 * Plans and withdraws the app's local reminders. A sync pass takes one snapshot of the scheduled
 * ids; each reminder's sync weighs it against its switch and force flag, then cancels, keeps or
 * creates entries. Streak and goal ids are computed from the date, so a later call can find one
 * day's entry without any stored record. The calls made after an activity skip the snapshot: they
 * check the switches, drop today's entry and lay the following days again. The notification
 * backend may be absent, so it is tested for null before entries are touched.
 */
#include "core/services/smart_notification_service.h"

#include "core/services/motivation_messages.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_service.h"
#include "core/services/timer_cache_service.h"
#include "core/services/config_service.h"
#include "core/utils/study_day.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/system/local_notifications.h"

#include <QDebug>
#include <vector>

namespace kelvra {

using system::NotificationContent;
using system::NotificationSchedule;

namespace {

const QString kChannel = QStringLiteral("smart_notifications");
const QTime kStreakTime(20, 0, 0);
const QTime kStudyGoalTime(19, 0, 0);
const QTime kMotivationTime(8, 0, 0);
const QTime kRecapTime(18, 0, 0);
// Qt numbers the days from Monday as 1, so Sunday is 7.
constexpr int kSunday = 7;

NotificationContent reminder(int id, QString title, QString body, const char *action)
{
    NotificationContent c;
    c.id = id;
    c.channelKey = kChannel;
    c.title = std::move(title);
    c.body = std::move(body);
    c.payload = {{QStringLiteral("action"), QLatin1String(action)}};
    c.category = QStringLiteral("reminder");
    c.badge = 0;
    return c;
}

// Ids, windows and the goal total all take their day from StudyDay. Mixing in QDate::currentDate()
// could make a cancel miss the entry that was armed for the same day.
QDate today()
{
    return StudyDay::today();
}

// Tells how much of a window is still pending; the syncs compare the result with their re-arm
// thresholds.
int countIn(const QList<int> &ids, const NotificationIds::Range &range)
{
    int n = 0;
    for (int id : ids)
        n += range.contains(id) ? 1 : 0;
    return n;
}

// Days from 1 January of this year (0 on that day).
int dayOfYear(const QDate &date)
{
    return date.dayOfYear() - 1;
}

// Used for the streak and goal windows. The weekly recap sets the same flag itself, and the
// motivation entries go without it.
NotificationSchedule idleSchedule(const QDate &date, const QTime &time)
{
    auto s = NotificationSchedule::at(date, time);
    s.allowWhileIdle = true;
    return s;
}

} // namespace

SmartNotificationService &SmartNotificationService::instance()
{
    static SmartNotificationService service;
    return service;
}

// Fetched again at each use rather than kept in a member; the result can be null.
system::LocalNotifications *SmartNotificationService::local()
{
    return NotificationService::instance().notifications();
}

int SmartNotificationService::dayIndex(const QDate &date)
{
    return int(QDate(2024, 1, 1).daysTo(date));
}

// The second addition and modulo keep the slot within 0 to 13 for dates before 2024, where % gives
// a negative result. 1 January 2024 has index 0 and slot 0, 15 January has index 14 and slot 0
// again, and 31 December 2023 has index -1, which becomes slot 13.
int SmartNotificationService::streakIdFor(const QDate &date)
{
    return NotificationIds::streak.first + ((dayIndex(date) % kWindowDays) + kWindowDays) % kWindowDays;
}

// Same slot arithmetic as streakIdFor on another base id, so both reminders can be pending for one
// date.
int SmartNotificationService::studyGoalIdFor(const QDate &date)
{
    return NotificationIds::studyGoal.first + ((dayIndex(date) % kWindowDays) + kWindowDays) % kWindowDays;
}

// A missing value and a text outside the four buckets both give the vague "alguns minutos". The
// bucket keys must stay in step with goalMinutes, or the reminder would name one goal while
// another is checked.
QString SmartNotificationService::goalText(const std::optional<QString> &dailyTime)
{
    const QString b = dailyTime.value_or(QString());
    if (b == QLatin1String("15-30"))
        return QStringLiteral("15 a 30 minutos");
    if (b == QLatin1String("30-60"))
        return QStringLiteral("30 a 60 minutos");
    if (b == QLatin1String("60+"))
        return QStringLiteral("1 a 2 horas");
    if (b == QLatin1String("2+"))
        return QStringLiteral("mais de 2 horas");
    return QStringLiteral("alguns minutos");
}

// Gives the lower bound of the bucket: "30-60" is met at 30 minutes and "2+" at 120. "15-30", an
// unknown text and no value all fall through to 15.
int SmartNotificationService::goalMinutes(const std::optional<QString> &dailyTime)
{
    const QString b = dailyTime.value_or(QString());
    if (b == QLatin1String("30-60"))
        return 30;
    if (b == QLatin1String("60+"))
        return 60;
    if (b == QLatin1String("2+"))
        return 120;
    return 15;
}

// Sums the stored sessions whose start falls on the current study day. getSessions() returns an
// empty list when the store cannot be read, so the goal then counts as not met and the reminder
// stays.
QCoro::Task<bool> SmartNotificationService::studyGoalMetToday(std::optional<QString> dailyTime)
{
    const QDate day = today();
    qint64 minutes = 0;
    const std::vector<TimerSessionEntry> sessions = co_await TimerCacheService().getSessions();
    for (const auto &s : sessions) {
        // Seconds are dropped per session, not from the total: two sessions of 90 seconds add 1 +
        // 1 = 2 minutes, not 3.
        if (s.startedAt.isValid() && StudyDay::dateOf(s.startedAt) == day)
            minutes += s.durationSeconds / 60;
    }
    co_return minutes >= goalMinutes(dailyTime);
}

// The text depends only on whether the streak is below 1, and it is fixed when the entry is
// created. A pending reminder keeps its old wording until the window is armed again.
NotificationContent SmartNotificationService::streakReminder(int id, int streak)
{
    auto c = streak < 1
        ? reminder(id, QStringLiteral("Primeiro dia?"),
                   QStringLiteral("Comece uma ofensiva hoje com uma questão. Pequeno passo, conta real."), "open_home")
        : reminder(id, QStringLiteral("Não perde a ofensiva"),
                   QStringLiteral("Ainda dá tempo de manter sua ofensiva viva hoje. Resolva uma questão rápida."),
                   "open_home");
    c.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Resolver agora")}};
    c.wakeUpScreen = true;
    return c;
}

NotificationContent SmartNotificationService::studyGoalReminder(int id, const std::optional<QString> &dailyTime)
{
    auto c = reminder(id, QStringLiteral("Fecha a meta de hoje"),
                      QStringLiteral("Sua meta é ") + goalText(dailyTime)
                          + QStringLiteral(". Um bloco focado agora já muda o placar."),
                      "open_study");
    c.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Estudar agora")}};
    c.wakeUpScreen = true;
    return c;
}

// id decides which notification slot is filled, entry which message is read; the two are
// independent.
NotificationContent SmartNotificationService::motivationReminder(int id, int entry)
{
    const auto e = MotivationMessages::at(entry);
    return reminder(id, e.title, e.body, "open_home");
}

NotificationContent SmartNotificationService::weeklyRecap()
{
    return reminder(NotificationIds::weeklyRecap, QStringLiteral("Semana encerrada! Como foi? 📊"),
                    QStringLiteral("Veja seu progresso semanal e planeje os próximos dias no Kelvra."), "open_home");
}

// Both ends are included, and ids with nothing scheduled are cancelled as well.
void SmartNotificationService::cancelRange(int first, int last)
{
    auto *l = local();
    if (!l)
        return;
    for (int id = first; id <= last; ++id)
        l->cancel(id);
}

QCoro::Task<> SmartNotificationService::ensureConfigured(int currentStreak, std::optional<QString> dailyTime,
                                                         SmartReminderSwitches switches, SmartReminderSwitches force)
{
    auto *l = local();
    if (!l || !l->isAllowed())
        co_return;
    const QList<int> scheduled = l->scheduledIds();
    std::vector<QCoro::Task<>> syncs;
    // Each sync takes the id list by value, so its copy outlives any suspension inside the
    // coroutine. The list is a snapshot: cancels made by a sync do not show in it.
    syncs.push_back(syncStreak(switches.streak, force.streak, currentStreak, scheduled));
    syncs.push_back(syncStudyGoal(switches.studyGoal, force.studyGoal, dailyTime, scheduled));
    syncs.push_back(syncMotivation(switches.motivation, force.motivation, scheduled));
    syncs.push_back(syncWeeklyRecap(switches.weeklyRecap, force.weeklyRecap, scheduled));
    co_await whenAllSettled(std::move(syncs));
}

// Forcing all four replaces the entries of the reminders that are on; a reminder that is off still
// takes the cancelling path.
QCoro::Task<> SmartNotificationService::rescheduleAll(int currentStreak, std::optional<QString> dailyTime,
                                                      SmartReminderSwitches switches)
{
    co_await ensureConfigured(currentStreak, std::move(dailyTime), switches, SmartReminderSwitches{true, true, true, true});
}

QCoro::Task<> SmartNotificationService::syncStreak(bool on, bool force, int streak, QList<int> scheduled)
{
    auto *l = local();
    if (!l)
        co_return;
    // Done before the switch is looked at, so an entry under the old single id goes even when the
    // reminder is turned off.
    if (scheduled.contains(NotificationIds::legacyStreak))
        l->cancelSchedule(NotificationIds::legacyStreak);
    const int count = countIn(scheduled, NotificationIds::streak);
    if (!on) {
        cancelRange(NotificationIds::streak.first, NotificationIds::streak.last);
        co_return;
    }
    // When no streak is stored, doneToday is false and today's reminder stays due.
    const auto stored = co_await StreakService::instance().getStreakNoNetwork();
    const bool doneToday = stored && stored->status() == StreakStatus::ativo;
    if (doneToday)
        l->cancel(streakIdFor(today()));
    // count comes from the snapshot, before today's cancel above. From a full 14, four fired
    // reminders leave 10 and the window is kept; a fifth leaves 9 and the whole window is laid
    // again.
    if (force || count < kRearmBelow) {
        cancelRange(NotificationIds::streak.first, NotificationIds::streak.last);
        co_await armStreakWindow(streak, doneToday);
    }
}

// Follows the steps of syncStreak, but decides whether today is done from the saved sessions
// against the dailyTime bucket. That check is skipped when the switch is off.
QCoro::Task<> SmartNotificationService::syncStudyGoal(bool on, bool force, std::optional<QString> dailyTime,
                                                      QList<int> scheduled)
{
    auto *l = local();
    if (!l)
        co_return;
    if (scheduled.contains(NotificationIds::legacyStudyGoal))
        l->cancelSchedule(NotificationIds::legacyStudyGoal);
    const int count = countIn(scheduled, NotificationIds::studyGoal);
    // Turning the reminder off clears every slot, whatever the snapshot says, and needs no read of
    // the sessions.
    if (!on) {
        cancelRange(NotificationIds::studyGoal.first, NotificationIds::studyGoal.last);
        co_return;
    }
    const bool doneToday = co_await studyGoalMetToday(dailyTime);
    if (doneToday)
        l->cancel(studyGoalIdFor(today()));
    if (force || count < kRearmBelow) {
        cancelRange(NotificationIds::studyGoal.first, NotificationIds::studyGoal.last);
        co_await armStudyGoalWindow(dailyTime, doneToday);
    }
}

// Creates one entry per day and cancels nothing; callers clear the range first, so a day skipped
// here is left without a reminder.
QCoro::Task<> SmartNotificationService::armStreakWindow(int streak, bool skipToday)
{
    auto *l = local();
    if (!l)
        co_return;
    const QDateTime now = Clock::now();
    const QDate first = today();
    // With skipToday the offsets run from 1 to 13, otherwise from 0 to 13. At most 14 consecutive
    // days are armed, so each gets a different id modulo 14 and none takes another's slot.
    for (int offset = skipToday ? 1 : 0; offset < kWindowDays; ++offset) {
        const QDate day = first.addDays(offset);
        // A time equal to now counts as past: a call at 20:00 sharp creates nothing for that day.
        if (QDateTime(day, kStreakTime, Qt::LocalTime) <= now)
            continue;
        l->create(streakReminder(streakIdFor(day), streak), idleSchedule(day, kStreakTime));
    }
}

// The goal's counterpart of armStreakWindow, at 19:00. The bucket's text is written into each
// entry, so a changed daily time shows only after the window is armed again.
QCoro::Task<> SmartNotificationService::armStudyGoalWindow(std::optional<QString> dailyTime, bool skipToday)
{
    auto *l = local();
    if (!l)
        co_return;
    const QDateTime now = Clock::now();
    const QDate first = today();
    for (int offset = skipToday ? 1 : 0; offset < kWindowDays; ++offset) {
        const QDate day = first.addDays(offset);
        if (QDateTime(day, kStudyGoalTime, Qt::LocalTime) <= now)
            continue;
        l->create(studyGoalReminder(studyGoalIdFor(day), dailyTime), idleSchedule(day, kStudyGoalTime));
    }
}

QCoro::Task<> SmartNotificationService::syncMotivation(bool on, bool force, QList<int> scheduled)
{
    auto *l = local();
    if (!l)
        co_return;
    const int count = countIn(scheduled, NotificationIds::motivation);
    const auto stopAll = [l] {
        for (int id = NotificationIds::motivation.first; id <= NotificationIds::motivation.last; ++id)
            l->cancelSchedule(id);
    };
    if (!on) {
        if (count > 0)
            stopAll();
        co_return;
    }
    // Of 30 entries, six can fire and the 24 left are kept; after the seventh, 23 remain and all
    // 30 are laid again.
    if (!force && count >= kMotivationKeepFrom)
        co_return;
    if (count > 0)
        stopAll();
    const QDate first = today();
    const int base = dayOfYear(first);
    // Today's entry too, even after 08:00: the scheduler drops a time already past
    // rather than showing it at once.
    for (int offset = 0; offset < kMotivationDays; ++offset) {
        // Ids follow the offset from the day of arming, not the date as the streak's do, so the
        // first id stands for a different day after each re-arm. The message follows the day of
        // the year: armed on 10 January, base is 9 and offset 2 takes entry 11.
        l->create(motivationReminder(NotificationIds::motivation.first + offset, base + offset),
                  NotificationSchedule::at(first.addDays(offset), kMotivationTime));
    }
}

// One repeating entry serves all weeks, so there is no count to watch: it is created when missing
// and otherwise left alone unless forced.
QCoro::Task<> SmartNotificationService::syncWeeklyRecap(bool on, bool force, QList<int> scheduled)
{
    auto *l = local();
    if (!l)
        co_return;
    const bool isScheduled = scheduled.contains(NotificationIds::weeklyRecap);
    if (!on) {
        if (isScheduled)
            l->cancelSchedule(NotificationIds::weeklyRecap);
        co_return;
    }
    // A forced run removes the old entry before creating its replacement under the same id.
    if (isScheduled && force)
        l->cancelSchedule(NotificationIds::weeklyRecap);
    if (force || !isScheduled) {
        auto schedule = NotificationSchedule::weekly(kSunday, kRecapTime);
        schedule.allowWhileIdle = true;
        l->create(weeklyRecap(), schedule);
    }
}

// Ignores the switches and covers the legacy ids too. The badge is cleared even when there is no
// notification backend, as that step lies outside the null test.
QCoro::Task<> SmartNotificationService::cancelAll()
{
    if (local()) {
        for (int id : {NotificationIds::legacyStreak, NotificationIds::legacyStudyGoal, NotificationIds::weeklyRecap})
            local()->cancel(id);
        cancelRange(NotificationIds::motivation.first, NotificationIds::motivation.last);
        cancelRange(NotificationIds::streak.first, NotificationIds::streak.last);
        cancelRange(NotificationIds::studyGoal.first, NotificationIds::studyGoal.last);
    }
    co_await NotificationService::instance().clearAppBadge();
}

// A true result also means local() was not null, which is why the callers use it without a test of
// their own.
bool SmartNotificationService::enabledAfterActivity(bool namedSwitch)
{
    if (!ConfigService::instance().getNotificationsEnabled() || !namedSwitch)
        return false;
    auto *l = local();
    return l && l->isAllowed();
}

QCoro::Task<> SmartNotificationService::suppressStreakReminderToday(int newStreak)
{
    if (!enabledAfterActivity(ConfigService::instance().getStreakReminderEnabled()))
        co_return;
    // Today's entry goes before the first co_await, so it is not left pending while the badge is
    // being cleared.
    local()->cancel(streakIdFor(today()));
    co_await NotificationService::instance().clearAppBadge();
    // The remaining days are replaced because their text was chosen for the former streak; passing
    // true keeps today from being armed again.
    cancelRange(NotificationIds::streak.first, NotificationIds::streak.last);
    co_await armStreakWindow(newStreak, true);
}

QCoro::Task<> SmartNotificationService::syncStudyGoalAfterSession()
{
    if (!enabledAfterActivity(ConfigService::instance().getStudyGoalReminderEnabled()))
        co_return;
    const auto &profile = UserProfileService::instance().cachedProfile();
    // Copied out of the cached profile before the coroutine suspends, so the later steps do not
    // depend on that reference. Without a profile the goal falls back to 15 minutes.
    const std::optional<QString> dailyTime = profile ? profile->dailyTime : std::nullopt;
    // An unmet goal leaves the window untouched, today's reminder included.
    const bool met = co_await studyGoalMetToday(dailyTime);
    if (!met)
        co_return;
    local()->cancel(studyGoalIdFor(today()));
    co_await NotificationService::instance().clearAppBadge();
    cancelRange(NotificationIds::studyGoal.first, NotificationIds::studyGoal.last);
    co_await armStudyGoalWindow(dailyTime, true);
}

QCoro::Task<> SmartNotificationService::fireNowStreak(int streak)
{
    if (!local())
        co_return;
    // The second argument is only the plural ending: 1 gives "1 dia" and 3 gives "3 dias". Below 1
    // there is no number to show and another sentence is used.
    const QString body = streak < 1
        ? QStringLiteral("Bora começar uma nova ofensiva hoje? Resolva uma questão agora! 🔥")
        : QStringLiteral("Sua ofensiva de %1 dia%2 está em risco! Faça pelo menos uma questão agora. 🔥")
              .arg(streak)
              .arg(streak == 1 ? QString() : QStringLiteral("s"));
    auto c = reminder(NotificationIds::debugStreak, QStringLiteral("Ofensiva em risco! [DEBUG]"), body, "open_home");
    c.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Resolver agora")}};
    c.wakeUpScreen = true;
    // Passed without a schedule, unlike the entries of the armed windows.
    local()->create(c);
}

// Takes no daily time, so the text always reads "alguns minutos".
QCoro::Task<> SmartNotificationService::fireNowStudyGoal()
{
    if (!local())
        co_return;
    auto c = reminder(NotificationIds::debugStudyGoal, QStringLiteral("Você bateu sua meta hoje? [DEBUG]"),
                      QStringLiteral("Sua meta é ") + goalText(std::nullopt)
                          + QStringLiteral(" por dia. Ainda dá tempo de estudar! 📚"),
                      "open_study");
    c.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Estudar agora")}};
    c.wakeUpScreen = true;
    local()->create(c);
}

QCoro::Task<> SmartNotificationService::fireNowWeeklyRecap()
{
    if (!local())
        co_return;
    // Built from the scheduled recap so the wording stays the same; only the id and the title's
    // suffix differ, and the id keeps the weekly entry from being overwritten.
    auto c = weeklyRecap();
    c.id = NotificationIds::debugWeeklyRecap;
    c.title += QStringLiteral(" [DEBUG]");
    local()->create(c);
}

QCoro::Task<> SmartNotificationService::fireNowMotivation()
{
    if (!local())
        co_return;
    // Uses the same index as the entry syncMotivation lays for today, so it previews today's
    // message.
    auto c = motivationReminder(NotificationIds::debugMotivation, dayOfYear(today()));
    c.title += QStringLiteral(" [DEBUG]");
    local()->create(c);
}

} // namespace kelvra
