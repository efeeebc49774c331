/*
 * Maps the controller's room state to a page of the tab frame and ties the first load, the retry
 * and the pull to one room id. Each changed signal runs onChanged(), which asks wanted() and
 * rebuilds only when the answer differs. The controller is held weakly, so it is checked before
 * use.
 */
#include "features/screens/simulations/widgets/history/history_room_stats_tab.h"

#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {

// A free coroutine with parameters by value: its frame keeps its own copies, so it does not need
// the tab once suspended.
QCoro::Task<> roomStatsForcedLoad(QPointer<SimulationHistoryController> ctrl, QString roomId)
{
    if (ctrl)
        co_await ctrl->loadRoom(std::move(roomId), true);
}

} // namespace

HistoryRoomStatsTab::HistoryRoomStatsTab(SimulationHistoryController *controller, QString roomId, Rules rules, LoadNames names, QWidget *parent)
    : HistoryStateTab(rules, parent), m_ctrl(controller), m_roomId(std::move(roomId)), m_names(names)
{
    if (m_ctrl)
        connect(m_ctrl, &SimulationHistoryController::changed, this, &HistoryRoomStatsTab::onChanged);
}

HistoryStateTab::Shows HistoryRoomStatsTab::wanted() const
{
    if (!m_ctrl)
        return Shows::loading;
    switch (m_ctrl->roomState()) {
    case HistoryLoadState::idle:
    case HistoryLoadState::loading: return Shows::loading;
    case HistoryLoadState::error: return Shows::error;
    case HistoryLoadState::loaded: break;
    }
    // Loaded without statistics still counts as loading, so loadedForm() can rely on getting a
    // value.
    if (!m_ctrl->roomStats())
        return Shows::loading;
    return loadedForm(*m_ctrl->roomStats());
}

QWidget *HistoryRoomStatsTab::buildError()
{
    const std::optional<QString> error = m_ctrl ? m_ctrl->roomError() : std::nullopt;
    // The callback captures copies, not the tab; retry is a bare pointer, so its text must outlive
    // the view.
    const QPointer<SimulationHistoryController> ctrl = m_ctrl;
    const QString room = m_roomId;
    const char *retry = m_names.retry;
    return new HistoryErrorView(error.value_or(kUnknownError), [ctrl, room, retry] {
        if (ctrl)
            fireAndForget(ctrl->retryRoom(room), retry);
    });
}

void HistoryRoomStatsTab::firstLoad()
{
    if (m_ctrl)
        fireAndForget(m_ctrl->loadRoom(m_roomId), m_names.load);
}

QCoro::Task<> HistoryRoomStatsTab::forcedLoad()
{
    return roomStatsForcedLoad(m_ctrl, m_roomId);
}

} // namespace kelvra

#include "moc_history_room_stats_tab.cpp"
