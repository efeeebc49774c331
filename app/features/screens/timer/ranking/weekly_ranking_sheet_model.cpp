/*
 * Holds the national and state boards behind the ranking sheet, along with the tab, the chosen
 * state and the loading flags, and emits changed() whenever the view should read them again.
 * open() loads both boards; pickState() and refresh() then go through the same two loaders. The
 * loaders resume after the service answers, so each one checks that the model still exists before
 * touching a member.
 */
#include "features/screens/timer/ranking/weekly_ranking_sheet_model.h"

#include "core/services/ranking/timer_weekly_ranking_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

namespace {
const QString kSheetNacional = QStringLiteral("nacional");
const QString kSheetEstadual = QStringLiteral("estadual");
} // namespace

WeeklyRankingSheetModel::WeeklyRankingSheetModel(QObject *parent) : QObject(parent) {}

// Only switches which board the getters return; it loads nothing.
void WeeklyRankingSheetModel::setTab(Tab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT changed();
}

// False until both states are known. With own state SP and RJ selected it is true.
bool WeeklyRankingSheetModel::outsideOwnState() const
{
    return m_ownState && m_selectedState && *m_ownState != *m_selectedState;
}

const std::optional<TimerWeeklyRankingData> &WeeklyRankingSheetModel::currentBoard() const
{
    return m_tab == estadual ? m_state : m_national;
}

bool WeeklyRankingSheetModel::currentLoading() const
{
    return m_tab == estadual ? m_stateLoading : m_nationalLoading;
}

// QCoro tasks start when called, so both requests are under way before the wait.
QCoro::Task<> WeeklyRankingSheetModel::open()
{
    std::vector<QCoro::Task<>> both;
    both.push_back(loadNational(false));
    both.push_back(loadState(std::nullopt, false));
    co_await whenAllSettled(std::move(both));
}

// Leaves raising the loading flag to the caller; refresh() does so first.
QCoro::Task<> WeeklyRankingSheetModel::loadNational(bool force)
{
    QPointer<WeeklyRankingSheetModel> self(this);
    std::optional<TimerWeeklyRankingData> board =
        co_await TimerWeeklyRankingService::instance().getRanking(kSheetNacional, std::nullopt, force);
    if (!self)
        co_return;
    m_national = std::move(board);
    m_nationalLoading = false;
    Q_EMIT changed();
}

// Without a state, the service's reply names the student's own one, which becomes both own and
// selected.
QCoro::Task<> WeeklyRankingSheetModel::loadState(std::optional<QString> state, bool force)
{
    QPointer<WeeklyRankingSheetModel> self(this);
    if (!state) {
        std::optional<TimerWeeklyRankingData> board =
            co_await TimerWeeklyRankingService::instance().getRanking(kSheetEstadual, std::nullopt, force);
        if (!self)
            co_return;
        const std::optional<QString> named = board ? board->stateCode : std::nullopt;
        m_ownState = named;
        m_selectedState = named;
        // Stored before the move below, which would leave nothing useful to copy.
        if (named)
            m_memo.insert(*named, board);
        m_state = std::move(board);
        m_stateLoading = false;
        Q_EMIT changed();
        co_return;
    }
    // Going from SP to RJ and back to SP is answered from here without a request, unless forced.
    if (!force && m_memo.contains(*state)) {
        m_selectedState = state;
        m_state = m_memo.value(*state);
        m_stateLoading = false;
        Q_EMIT changed();
        co_return;
    }
    m_stateLoading = true;
    Q_EMIT changed();
    std::optional<TimerWeeklyRankingData> board = co_await TimerWeeklyRankingService::instance().getRanking(kSheetEstadual, state, force);
    if (!self)
        co_return;
    m_selectedState = state;
    m_memo.insert(*state, board);
    m_state = std::move(board);
    m_stateLoading = false;
    Q_EMIT changed();
}

QCoro::Task<> WeeklyRankingSheetModel::pickState(QString state)
{
    if (m_selectedState && *m_selectedState == state)
        co_return;
    co_await loadState(std::move(state), false);
}

// Returns the seconds still to wait, or 0 when it reloaded, was already running or the model is
// gone.
QCoro::Task<int> WeeklyRankingSheetModel::refresh()
{
    if (m_refreshing)
        co_return 0;
    QPointer<WeeklyRankingSheetModel> self(this);
    m_refreshing = true;
    Q_EMIT changed();
    // Tab and state are fixed before the first wait, so switching tabs meanwhile cannot change
    // which board is reloaded.
    const bool onState = m_tab == estadual;
    const std::optional<QString> state = m_selectedState;
    const int left = co_await TimerWeeklyRankingService::instance().secondsUntilRefresh(onState ? kSheetEstadual : kSheetNacional,
                                                                                        onState ? state : std::nullopt);
    if (!self)
        co_return 0;
    if (left > 0) {
        m_refreshing = false;
        Q_EMIT changed();
        co_return left;
    }
    if (onState) {
        co_await loadState(state, true);
    } else {
        m_nationalLoading = true;
        Q_EMIT changed();
        co_await loadNational(true);
    }
    if (!self)
        co_return 0;
    m_refreshing = false;
    Q_EMIT changed();
    co_return 0;
}

} // namespace kelvra

#include "moc_weekly_ranking_sheet_model.cpp"
