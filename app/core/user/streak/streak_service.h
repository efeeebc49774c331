#pragma once
// The signed-in user's streak, read-only at start-up from "user_streaks", kept in memory
// and in the settings store ("streak_v3_<id>"), published through StreakNotifier.

#include "core/user/streak/streak_data.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class StreakService : public QObject {
    Q_OBJECT
public:
    static constexpr char kStoreKeyPrefix[] = "streak_v3_";
    static StreakService &instance();

    // The stored streak when it is alive today, else one shared read-only fetch. A
    // failed fetch raises (callers ignore it).
    QCoro::Task<std::optional<StreakData>> initializeOnSplash();
    // Never the network: the memory copy, else the stored one.
    QCoro::Task<std::optional<StreakData>> getStreakNoNetwork();
    // Forgets the user's streak in memory and in the store; a start-up fetch still in
    // flight fails with "Sessão encerrada durante o fetch".
    QCoro::Task<> clearCache(QString userIdOverride = {});

Q_SIGNALS:
    void startupLoadFinished();

private:
    struct StartupLoad;
    [[nodiscard]] static std::optional<StreakData> storedCopy(const QString &uid);
    static void store(const QString &uid, int streak, const QDateTime &lastActivity);
    QCoro::Task<> runStartupLoad(QString uid, std::shared_ptr<StartupLoad> load);
    QCoro::Task<std::optional<StreakData>> fetchReadOnly(QString uid);

    std::optional<StreakData> m_cached;
    bool m_loadedThisRun = false;
    std::shared_ptr<StartupLoad> m_startupLoad;
};

} // namespace kelvra
