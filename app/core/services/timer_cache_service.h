#pragma once
// The timer's store on this device: the finished sessions (box "timer_sessions", kept
// here first whether or not they reached the backend), the recent tags, the last chosen
// mode and the pomodoro settings (box "timer_config"). Stateless: create one where it is
// needed; instances share their state through the box store only.
//
// Reads never fail: they fall back to an empty list or none. The timer_config saves
// swallow their errors. addSession, removeSession and updateSession let a failure of the
// box store reach the caller (BoxStoreError and its kinds).
//
// The sessions box keeps the 1000 latest starts after each addition, except that a
// session still waiting for upload (its id in "timer_sync"/"pending") is never trimmed:
// the box may then hold more until the upload queue lets it go.

#include "core/db/pomodoro_config.h"
#include "core/db/timer_session_entry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvra {

class TimerCacheService {
public:
    static constexpr int kMaxSessions = 1000;
    static constexpr int kMaxRecentTags = 20;
    static constexpr qint64 kSavedAtSlackSeconds = 60;

    // Stores a valid session whose id is not stored yet (written durably), then trims.
    // An invalid or already stored session is ignored without a message.
    QCoro::Task<> addSession(TimerSessionEntry entry) const;
    // Newest start first; empty when the box cannot be read.
    [[nodiscard]] QCoro::Task<std::vector<TimerSessionEntry>> getSessions() const;
    // The same, letting a read failure reach the caller: the upload retry must not take an
    // unreadable box for an empty one.
    [[nodiscard]] QCoro::Task<std::vector<TimerSessionEntry>> getSessionsChecked() const;
    [[nodiscard]] bool isStored(const QString &id) const;
    // The stored copy of a session, or none (also when the box cannot be read).
    [[nodiscard]] std::optional<TimerSessionEntry> storedSession(const QString &id) const;
    QCoro::Task<> removeSession(QString id) const;
    // Replaces a stored session; never inserts one.
    QCoro::Task<> updateSession(TimerSessionEntry entry) const;

    // The given tags first, then the stored ones; a text keeps its first position; 20 kept.
    QCoro::Task<> saveRecentTags(QStringList tags) const;
    [[nodiscard]] QCoro::Task<QStringList> loadRecentTags() const;
    QCoro::Task<> saveLastMode(QString modeName) const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> loadLastMode() const;
    QCoro::Task<> saveConfig(PomodoroConfig config) const;
    [[nodiscard]] QCoro::Task<std::optional<PomodoroConfig>> loadConfig() const;

    // A session may be stored when it has an id and a positive duration, did not start
    // after now and was not saved more than 60 s after now.
    [[nodiscard]] static bool isValid(const TimerSessionEntry &entry, const QDateTime &now);
    [[nodiscard]] static QStringList mergeRecentTags(const QStringList &given, const QStringList &stored);
};

} // namespace kelvra
