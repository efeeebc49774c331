#pragma once
// The registry of the application's typed boxes: it registers every record adapter of
// the application under its fixed type id, opens the seven per-account boxes in a fixed
// order, moves two pieces of data that older versions kept in the settings store, and
// wipes the seven boxes at sign-out. The features own what they keep in each box.
//
// The box "app_cache" belongs to CacheService, not to this registry.

#include "platform/storage/box.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <array>

namespace kelvra {

class HiveDB {
public:
    static HiveDB &instance();

    // The seven boxes in their opening (and wiping) order.
    [[nodiscard]] static const QStringList &boxNames();

    // Settings-store keys of the one-time move from the settings store.
    static constexpr char kMigratedFlag[] = "hive_migrated_v1";
    static constexpr char kLegacyPomodoroKey[] = "timer_pomodoro_config";
    static constexpr char kLegacyActivitiesKey[] = "user_activities_v1";

    // Initialises the box store, registers the adapters (ids 0, 1, 2, 4, 5; an id that
    // already has an adapter is left alone, so a second call does not fail), opens the
    // boxes in order, marks the registry ready and runs the one-time move, which never
    // fails the call. An error opening a box fails it.
    QCoro::Task<> init();
    // Empties the seven boxes (deletes their entries from disk when the registry is not
    // ready or a box is not open); never fails and never stops early.
    QCoro::Task<> wipeAccountData();

    // All seven boxes are open in the current stores.
    [[nodiscard]] bool isReady() const;

    // The box handles; reading one before init() is a programming error (std::logic_error).
    [[nodiscard]] Box &sessions() const { return handle(0); }      // "timer_sessions", TimerSessionEntry records
    [[nodiscard]] Box &config() const { return handle(1); }        // "timer_config"; "pomodoro" → PomodoroConfig
    [[nodiscard]] Box &state() const { return handle(2); }         // "timer_state"
    [[nodiscard]] Box &sync() const { return handle(3); }          // "timer_sync"
    [[nodiscard]] Box &activities() const { return handle(4); }    // "user_activities"; "items" → ActivityItem list
    [[nodiscard]] Box &conversations() const { return handle(5); } // "ai_conversations", AiConversation records
    [[nodiscard]] Box &cycleDashboard() const { return handle(6); } // "study_cycle_dashboard", snapshots

private:
    HiveDB() = default;
    [[nodiscard]] Box &handle(std::size_t index) const;
    void migrateFromPrefs();

    std::array<Box *, 7> m_boxes{};
    bool m_ready = false;
    quint64 m_storesGeneration = 0;
};

} // namespace kelvra
