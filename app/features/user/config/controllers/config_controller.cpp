/*
 * Keeps the state of the settings screen and carries out its switches as coroutines over
 * application-wide services. The notification and ranking choices live in fields here, while the
 * sound switches stay in AudioHelper and the session in m_auth, so their getters ask those anew.
 * Until load() has run, the fields hold their default of true. The reminder switches meet in
 * rescheduleReminders(), which reads the fields, so a toggle must set its field before calling it.
 * load() and logout() hold a QPointer to the controller, which may be destroyed while they wait.
 */
#include "features/user/config/controllers/config_controller.h"

#include "core/app/log_categories.h"
#include "core/supabase/auth_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/services/ranking/ranking_service.h"
#include "features/user/config/controllers/config_notifications.h"
#include "core/services/config_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/async.h"

#include <QDebug>
#include <QPointer>

namespace kelvra {

// A given notifications object is kept by reference and not owned, so it must outlive the
// controller.
ConfigController::ConfigController(ConfigNotifications *notifications, QObject *parent)
    : QObject(parent),
      m_notificationServices(notifications ? *notifications : ConfigNotifications::system()),
      m_auth(std::make_unique<AuthService>())
{
    // With this as the receiver, Qt drops the connection when the controller is destroyed,
    // although the service lives on.
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this, &ConfigController::notify);
}

// Defined here because the header only forward-declares AuthService, and unique_ptr needs the
// complete type to delete it.
ConfigController::~ConfigController() = default;

QCoro::Task<> ConfigController::load()
{
    const QPointer<ConfigController> self(this);
    m_loading = true;
    notify();
    try {
        co_await AudioHelper::loadPrefs();
        // The controller may have gone during the wait, and the lines below write its fields.
        if (!self)
            co_return;
        ConfigService &config = ConfigService::instance();
        m_notifications = config.getNotificationsEnabled();
        m_timerNotifications = config.getTimerNotificationsEnabled();
        m_streakReminder = config.getStreakReminderEnabled();
        m_studyGoalReminder = config.getStudyGoalReminderEnabled();
        m_dailyMotivation = config.getDailyMotivationEnabled();
        m_weeklyRecap = config.getWeeklyRecapEnabled();
        const auto &profile = UserProfileService::instance().cachedProfile();
        // Without a cached profile the switch shows on, the same as the field's default.
        m_showInRankings = profile ? profile->showInRankings : true;
    } catch (const std::exception &e) {
        // A failure leaves the fields not yet read as they were. If loadPrefs() throws, none of
        // the seven has been read, and on a first load all stay true.
        qCWarning(lcUser) << "⚠️ settings not read in full:" << e.what();
    }
    if (!self)
        co_return;
    // Loading ends before the guardian status is asked for, so a slow refresh does not hold up the
    // screen. Its result arrives later through the connection made in the constructor.
    m_loading = false;
    notify();
    // The guardian entry and the rankings lock follow the status; a fresh one is kept.
    fireAndForget(ignoringErrors(GuardianStatusService::instance().refresh(false), "guardian status"), "guardian status");
}

// Passes all four reminder switches together, so one just turned off is cancelled in the same call
// that arms the others. With only the streak reminder off, the switches sent are {false, true,
// true, true}. A failure is logged and goes no further, so the calling toggle still completes.
QCoro::Task<> ConfigController::rescheduleReminders()
{
    // The guardian's "no reminders" counts as the master switch off, as at start-up: the
    // change is stored and waits.
    if (!m_notifications || !GuardianStatusService::instance().remindersAllowed())
        co_return;
    // Both stay empty without a cached profile, which lets the notification side tell an unknown
    // streak from a streak of 0.
    std::optional<int> streak;
    std::optional<QString> dailyTime;
    if (const auto &profile = UserProfileService::instance().cachedProfile()) {
        streak = profile->currentStreak;
        dailyTime = profile->dailyTime;
    }
    const SmartReminderSwitches switches{m_streakReminder, m_studyGoalReminder, m_dailyMotivation, m_weeklyRecap};
    try {
        co_await m_notificationServices.rescheduleReminders(streak, dailyTime, switches);
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ reminders not rescheduled:" << e.what();
    }
}

QCoro::Task<> ConfigController::toggleNotifications(bool value)
{
    // Set before rescheduleReminders() runs, since that reads this field. With the old false still
    // in place it would return early and arm nothing.
    m_notifications = value;
    notify();
    ConfigService::instance().setNotificationsEnabled(value);
    if (value) {
        co_await rescheduleReminders();
        co_return;
    }
    // Switching off cancels directly, as rescheduleReminders() does nothing once the master switch
    // is off. The four single switches keep their values, so switching on again brings back the
    // same choice.
    try {
        co_await m_notificationServices.cancelReminders();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ reminders not cancelled:" << e.what();
    }
}

QCoro::Task<> ConfigController::toggleTimerNotifications(bool value)
{
    m_timerNotifications = value;
    notify();
    ConfigService::instance().setTimerNotificationsEnabled(value);
    // Only switching off has an immediate effect; switching on shows no notification by itself.
    if (!value)
        m_notificationServices.cancelTimerNotifications();
    // Nothing is awaited here, and this co_return is what makes the function a coroutine with a
    // Task to return.
    co_return;
}

// With the master switch off, the new value is still stored, but rescheduleReminders() returns
// early. It takes effect when the master switch is next turned on. The other three reminder
// toggles work the same way.
QCoro::Task<> ConfigController::toggleStreakReminder(bool value)
{
    m_streakReminder = value;
    notify();
    ConfigService::instance().setStreakReminderEnabled(value);
    co_await rescheduleReminders();
}

QCoro::Task<> ConfigController::toggleStudyGoalReminder(bool value)
{
    m_studyGoalReminder = value;
    notify();
    ConfigService::instance().setStudyGoalReminderEnabled(value);
    co_await rescheduleReminders();
}

QCoro::Task<> ConfigController::toggleDailyMotivation(bool value)
{
    m_dailyMotivation = value;
    notify();
    ConfigService::instance().setDailyMotivationEnabled(value);
    co_await rescheduleReminders();
}

QCoro::Task<> ConfigController::toggleWeeklyRecap(bool value)
{
    m_weeklyRecap = value;
    notify();
    ConfigService::instance().setWeeklyRecapEnabled(value);
    co_await rescheduleReminders();
}

QCoro::Task<> ConfigController::toggleSoundEffects(bool value)
{
    // AudioHelper holds the value, so it must change before notify(), or a view reading
    // soundEffectsEnabled() in response would get the old one.
    AudioHelper::setMasterEnabled(value);
    notify();
    co_return;
}

QCoro::Task<> ConfigController::toggleSoundGroup(SoundGroup group, bool value)
{
    AudioHelper::setGroupEnabled(group, value);
    notify();
    // With the master switch off, the group's choice is stored without a sound.
    if (value && AudioHelper::masterEnabled())
        co_await AudioHelper::preview(group);
}

bool ConfigController::soundEffectsEnabled() const
{
    return AudioHelper::masterEnabled();
}

bool ConfigController::soundGroupEnabled(SoundGroup group) const
{
    return AudioHelper::isGroupEnabled(group);
}

QCoro::Task<> ConfigController::previewSound(SoundGroup group)
{
    co_await AudioHelper::preview(group);
}

QCoro::Task<> ConfigController::toggleShowInRankings(bool value)
{
    m_showInRankings = value;
    notify();
    // A refusal changes nothing on screen; the boards are fetched anew either way.
    (void)co_await UserProfileService::instance().updateShowInRankings(value);
    // Cleared after the save has been answered. If it were cleared earlier, a board fetched during
    // the save could fill the cache again with the old choice.
    co_await RankingService::clearCache();
}

// The error from signOut() is caught, so the second notify() runs whether or not the server
// answered, and views then read the account getters again.
QCoro::Task<> ConfigController::logout()
{
    const QPointer<ConfigController> self(this);
    notify();
    ProfilePageService::instance().clearCache();
    try {
        co_await m_auth->signOut();
    } catch (const std::exception &e) {
        // The session ended here first; only the server was not told.
        qCWarning(lcUser) << "⚠️ sign-out not confirmed by the server:" << e.what();
    }
    // Closing the screen during the sign-out can destroy the controller, so it is checked before
    // signalling.
    if (self)
        notify();
}

QCoro::Task<> ConfigController::deleteAccount()
{
    ProfilePageService::instance().clearCache();
    // Cancelling the reminders has its own try, so a failure there is logged and does not stop the
    // deletion. The deletion stands outside it, which lets its exception pass to the caller.
    try {
        co_await m_notificationServices.cancelReminders();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ reminders not cancelled before the deletion:" << e.what();
    }
    co_await m_auth->deleteOwnAccount();
}

// Asks m_auth on each call and keeps no copy here, so the answer follows the session.
std::optional<QString> ConfigController::userEmail() const
{
    const auto user = m_auth->currentUser();
    if (!user)
        return std::nullopt;
    return user->email;
}

std::optional<QString> ConfigController::userId() const
{
    const auto user = m_auth->currentUser();
    if (!user)
        return std::nullopt;
    return user->id;
}

std::optional<QString> ConfigController::authProvider() const
{
    const auto user = m_auth->currentUser();
    if (!user)
        return std::nullopt;
    return authProviderFor(user->appMetadata);
}

// Looks through the list rather than at its first entry: ["email", "google"] gives "Google", while
// ["email"], an empty list or missing metadata gives "E-mail". The comparison is case-sensitive.
QString ConfigController::authProviderFor(const Json &appMetadata)
{
    if (appMetadata.is_object() && appMetadata.contains("providers") && appMetadata["providers"].is_array()) {
        for (const Json &provider : appMetadata["providers"]) {
            // The type is tested before the entry is read as text, so a number or null in the list
            // is passed over.
            if (provider.is_string() && provider.get<std::string>() == "google")
                return QStringLiteral("Google");
        }
    }
    return QStringLiteral("E-mail");
}

bool ConfigController::rankingsAllowed() const
{
    return GuardianStatusService::instance().rankingsAllowed();
}

QString ConfigController::guardianLockNote() const
{
    // The namespace is needed: the member has the same name and hides the free function, so an
    // unqualified call would call itself without end.
    return kelvra::guardianLockNote();
}

// The first match decides the subtitle: an active link, then a pending invitation, then a bare
// requirement, then an ended supervision. With nothing required, no link or invitation and an
// ended reason held, the entry reads "Responsável" and "A supervisão terminou".
std::optional<ConfigGuardianEntry> ConfigController::guardianEntry() const
{
    const auto &status = GuardianStatusService::instance().status();
    if (!status || (!status->required && !status->lastEndedReason))
        return std::nullopt;
    ConfigGuardianEntry entry;
    entry.title = status->link ? QStringLiteral("Conta supervisionada") : QStringLiteral("Responsável");
    if (status->link)
        entry.subtitle = QStringLiteral("Supervisionada por ") + status->link->guardianName;
    else if (status->invite)
        entry.subtitle = QStringLiteral("Convite enviado para ") + status->invite->emailMasked.value_or(QStringLiteral("o seu responsável"));
    else if (status->required)
        entry.subtitle = QStringLiteral("Ligue sua conta a um responsável");
    else
        entry.subtitle = QStringLiteral("A supervisão terminou");
    return entry;
}

void ConfigController::checkNotificationPermission()
{
    const bool can = m_notificationServices.canNotify();
    // The field starts as true, so a first check that finds the permission granted signals
    // nothing.
    if (can == m_canNotify)
        return;
    m_canNotify = can;
    notify();
}

} // namespace kelvra

#include "moc_config_controller.cpp"
