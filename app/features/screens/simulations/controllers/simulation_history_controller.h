#pragma once
// The load state behind the history screen: the dashboard of the user's individual
// statistics, and one room's statistics together with the insights of the user's run in
// it. Emits changed() after every change of state.
//
// Room loads are matched to the room asked for last: the replies of a room no longer
// current are dropped without a word, so a slow room never overwrites a later one. The
// room's statistics and its insights are fetched together; insights that arrive are kept
// even when the statistics fail. Individual loads are not matched: overlapping forced
// loads end with whichever finishes last. Nothing is cleared by a failure: earlier
// statistics stay, and views show them only in the loaded state.

#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/models/solo_insights.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace kelvra {

enum class HistoryLoadState { idle, loading, loaded, error };

class SimulationHistoryController : public QObject {
    Q_OBJECT
public:
    static inline const QString kIndividualError = QStringLiteral("Não foi possível carregar o histórico.");
    static inline const QString kRoomError = QStringLiteral("Não foi possível carregar as estatísticas da sala.");

    explicit SimulationHistoryController(QObject *parent = nullptr);

    [[nodiscard]] HistoryLoadState individualState() const { return m_individualState; }
    [[nodiscard]] const std::optional<IndividualStats> &individual() const { return m_individual; }
    [[nodiscard]] const std::optional<QString> &individualError() const { return m_individualError; }
    [[nodiscard]] HistoryLoadState roomState() const { return m_roomState; }
    [[nodiscard]] const std::optional<RoomStats> &roomStats() const { return m_roomStats; }
    [[nodiscard]] const std::optional<QString> &roomError() const { return m_roomError; }
    [[nodiscard]] const std::optional<QString> &currentRoomId() const { return m_currentRoomId; }
    [[nodiscard]] const std::optional<SoloInsights> &soloInsights() const { return m_soloInsights; }

    // The dashboard: when first shown, and with force on pull-to-refresh. Without force,
    // statistics already loaded are kept as they are.
    QCoro::Task<> loadIndividual(bool force = false);
    QCoro::Task<> retryIndividual() { return loadIndividual(true); }
    // One room: when its tab is first shown, and with force on pull-to-refresh. Without
    // force, the current room loading or loaded is left alone.
    QCoro::Task<> loadRoom(QString roomId, bool force = false);
    QCoro::Task<> retryRoom(QString roomId) { return loadRoom(std::move(roomId), true); }

Q_SIGNALS:
    void changed();

private:
    HistoryLoadState m_individualState = HistoryLoadState::idle;
    std::optional<IndividualStats> m_individual;
    std::optional<QString> m_individualError;
    HistoryLoadState m_roomState = HistoryLoadState::idle;
    std::optional<RoomStats> m_roomStats;
    std::optional<QString> m_roomError;
    std::optional<QString> m_currentRoomId;
    std::optional<SoloInsights> m_soloInsights;
};

} // namespace kelvra
