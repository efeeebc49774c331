#pragma once
// The results screen's load and the side effects of a finished simulation. load() shows
// loading, arms the 15 s guard on the application's clock (a reply after it is stored,
// but the time-out stays on screen until the next load), drops the stale simulation
// caches and asks the backend for the result. The first load that brings a result also
// counts the day's streak and starts, unawaited, the reminder suppression and the streak
// and simulations achievement checks; later loads (a retry, the reloads of a pending
// result) do not repeat them. changed() follows every state change; firstResult() comes
// right after the changed() of that first result, before the streak is asked for, so the
// page shows it without waiting on the streak.
//
// The strip's reference data and the next steps' room creations also reach the
// services from here, so the screen's views stay free of them.

#include "core/user/streak/streak_result.h"
#include "features/screens/simulations/models/create_room_data.h"
#include "features/screens/simulations/models/simulation_result.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_strip_rules.h"
#include "features/screens/simulations/widgets/shared/celebration_reason.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>

namespace kelvra {

class SimulationResultsController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLoadTimeout{15000};
    static constexpr qint64 kCelebrateFrom = 80;

    struct LoadOutcome {
        bool gotResult = false;
        // The day's streak, when this load ran the side effects.
        std::optional<StreakResult> streak;
    };

    explicit SimulationResultsController(QString roomId, QObject *parent = nullptr);
    ~SimulationResultsController() override;

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<SimulationResultModel> &result() const { return m_result; }
    [[nodiscard]] std::optional<CelebrationReason> celebrationReason() const { return m_reason; }
    [[nodiscard]] bool sideEffectsRan() const { return m_sideEffectsRan; }
    // Grows with every result stored, so views tell a reloaded result from the last one.
    [[nodiscard]] quint64 resultRevision() const { return m_revision; }

    QCoro::Task<LoadOutcome> load();

    // The strip's expected and room percentages; the room's statistics only for a room of
    // more than one member. Nothing for a failed source.
    [[nodiscard]] static QCoro::Task<result_strip::Reference> loadReference(QString roomId, bool multi);
    [[nodiscard]] static QCoro::Task<SimulationResult<CreateRoomData>> rematch(QString roomId);
    [[nodiscard]] static QCoro::Task<SimulationResult<CreateRoomData>> practice(QString roomId);
    // After a room was made: the hub's lists load afresh.
    static void forgetListPages();

Q_SIGNALS:
    void changed();
    void firstResult();

private:
    QCoro::Task<> guardLoad(quint64 generation);
    QCoro::Task<StreakResult> runSideEffects();
    static QCoro::Task<> triggerSimulationAchievements();

    QString m_roomId;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<SimulationResultModel> m_result;
    std::optional<CelebrationReason> m_reason;
    bool m_sideEffectsRan = false;
    quint64 m_guardGeneration = 0;
    quint64 m_revision = 0;
};

} // namespace kelvra
