#pragma once
// The state behind one open settings screen. load() reads the sound switches into
// AudioHelper and the six notification switches from ConfigService, and the rankings
// choice from the cached profile; it always ends the loading state. Each switch moves
// first (the field changes and changed() fires) and is written after, then sets off its
// side effects: the smart reminders re-synced or cancelled, the timer's notifications
// removed, a sound group's sample, the rankings flag saved and the ranking caches dropped.
// Failed writes stay silent: the switch keeps the position the student gave it.
//
// It also shows which account is signed in and how, signs out and deletes the account,
// and gives the settings tiles what the guardian's controls say (rankings lock, the
// guardian entry) so that no tile reads a service. changed() fires on every change of
// its own and on every change of the guardian status.

#include "core/utils/audio_helper.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace kelvra {

class AuthService;
class ConfigNotifications;

// The settings' guardian entry: the tile's title and subtitle.
struct ConfigGuardianEntry {
    QString title;
    QString subtitle;
    friend bool operator==(const ConfigGuardianEntry &, const ConfigGuardianEntry &) = default;
};

class ConfigController : public QObject {
    Q_OBJECT
public:
    // notifications: the application's services when null.
    explicit ConfigController(ConfigNotifications *notifications = nullptr, QObject *parent = nullptr);
    ~ConfigController() override;

    QCoro::Task<> load();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool notificationsEnabled() const { return m_notifications; }
    [[nodiscard]] bool timerNotificationsEnabled() const { return m_timerNotifications; }
    [[nodiscard]] bool streakReminderEnabled() const { return m_streakReminder; }
    [[nodiscard]] bool studyGoalReminderEnabled() const { return m_studyGoalReminder; }
    [[nodiscard]] bool dailyMotivationEnabled() const { return m_dailyMotivation; }
    [[nodiscard]] bool weeklyRecapEnabled() const { return m_weeklyRecap; }
    [[nodiscard]] bool showInRankings() const { return m_showInRankings; }

    QCoro::Task<> toggleNotifications(bool value);
    QCoro::Task<> toggleTimerNotifications(bool value);
    QCoro::Task<> toggleStreakReminder(bool value);
    QCoro::Task<> toggleStudyGoalReminder(bool value);
    QCoro::Task<> toggleDailyMotivation(bool value);
    QCoro::Task<> toggleWeeklyRecap(bool value);
    QCoro::Task<> toggleSoundEffects(bool value);
    // Switching a group on under the master switch plays its sample once.
    QCoro::Task<> toggleSoundGroup(SoundGroup group, bool value);
    QCoro::Task<> toggleShowInRankings(bool value);

    // The sound switches as AudioHelper holds them, and a group's sample whatever they say.
    [[nodiscard]] bool soundEffectsEnabled() const;
    [[nodiscard]] bool soundGroupEnabled(SoundGroup group) const;
    QCoro::Task<> previewSound(SoundGroup group);

    // Ends the session even when the backend cannot be told; never fails.
    QCoro::Task<> logout();
    // The deletion's error reaches the caller; the caches cleared and the reminders
    // cancelled before it stay so.
    QCoro::Task<> deleteAccount();

    [[nodiscard]] std::optional<QString> userEmail() const;
    [[nodiscard]] std::optional<QString> userId() const;
    // "Google" or "E-mail"; none without a session.
    [[nodiscard]] std::optional<QString> authProvider() const;
    // "Google" when the application metadata's "providers" list holds "google".
    [[nodiscard]] static QString authProviderFor(const Json &appMetadata);

    // The guardian's control over rankings (open when none applies) and the note under a
    // locked switch.
    [[nodiscard]] bool rankingsAllowed() const;
    [[nodiscard]] QString guardianLockNote() const;
    // None when no guardian status is held, or when none is required and no link ended.
    [[nodiscard]] std::optional<ConfigGuardianEntry> guardianEntry() const;

    // Asks the notification back end again (on creation of the permission tile and on each
    // return to the foreground); changed() fires when the answer differs.
    void checkNotificationPermission();
    [[nodiscard]] bool canNotify() const { return m_canNotify; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> rescheduleReminders();
    void notify() { Q_EMIT changed(); }

    ConfigNotifications &m_notificationServices;
    std::unique_ptr<AuthService> m_auth;
    bool m_loading = true;
    bool m_notifications = true;
    bool m_timerNotifications = true;
    bool m_streakReminder = true;
    bool m_studyGoalReminder = true;
    bool m_dailyMotivation = true;
    bool m_weeklyRecap = true;
    bool m_showInRankings = true;
    bool m_canNotify = true;
};

} // namespace kelvra
