/*
 * Loads a dashboard for a chosen range and group, and decides after each reply whether the figures
 * on display may stay. A change of choice first tries the stored snapshot, then runs refresh(),
 * silently if a snapshot was found. The choice and the shown pair are kept apart, and comparing
 * them tells whether old figures still fit.
 */
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"

#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

// m_shownGroup copies the member, not the parameter, which has been moved from by then; this
// relies on m_groupId being declared first.
StudyCycleDashboardController::StudyCycleDashboardController(std::optional<QString> groupId, DashboardRange range,
                                                             QObject *parent)
    : QObject(parent), m_range(range), m_groupId(std::move(groupId)), m_shownRange(range), m_shownGroup(m_groupId)
{
}

void StudyCycleDashboardController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

// Without a snapshot nothing changes, so the earlier figures keep their own range and group
// labels.
bool StudyCycleDashboardController::showCached()
{
    auto snapshot = StudyCycleDashboardService::instance().cached(m_groupId, m_range);
    if (!snapshot)
        return false;
    m_dashboard = std::move(snapshot);
    m_shownRange = m_range;
    m_shownGroup = m_groupId;
    return true;
}

void StudyCycleDashboardController::bootstrap()
{
    const bool found = showCached();
    if (found)
        notify();
    fireAndForget(refresh(false, found), "cycle dashboard bootstrap");
}

QCoro::Task<> StudyCycleDashboardController::refresh(bool force, bool silent)
{
    if (m_disposed)
        co_return;
    const int request = ++m_request;
    if (!silent) {
        m_loading = true;
        m_error.reset();
        notify();
    }
    const DashboardRange range = m_range;
    const std::optional<QString> groupId = m_groupId;
    QPointer<StudyCycleDashboardController> self(this);
    std::optional<DashboardLoad> result;
    std::optional<QString> refusal;
    bool failed = false;
    try {
        result = co_await StudyCycleDashboardService::instance().load(range, groupId, force);
    } catch (const StudyCycleException &e) {
        refusal = e.message();
    } catch (...) {
        failed = true;
    }
    // The pointer is tested first, since current() reads members. An outdated request also leaves
    // the loading mark to the newer one.
    if (!self || !current(request))
        co_return;
    // Taken before the shown pair is overwritten below. With one range on display and another
    // chosen, it is false.
    const bool sameChoice = showsChoice();
    if (result) {
        if (result->dashboard) {
            m_dashboard = std::move(result->dashboard);
            m_shownRange = range;
            m_shownGroup = groupId;
        } else if (!sameChoice) {
            m_dashboard.reset(); // the other choice's figures must not stand for this one
        }
        m_stale = m_dashboard && result->stale;
        m_error.reset();
    } else if (refusal) {
        m_error = refusal;
        if (!sameChoice) {
            m_dashboard.reset();
            m_stale = false;
        }
    } else if (failed) {
        // Figures of the same choice survive a failed load and are only marked stale, with no
        // error text; without them the error takes their place.
        if (m_dashboard && sameChoice) {
            m_stale = true;
        } else {
            m_dashboard.reset();
            m_stale = false;
            m_error = kLoadFailed;
        }
    }
    m_loading = false;
    notify();
}

QCoro::Task<> StudyCycleDashboardController::setRange(DashboardRange range)
{
    if (m_disposed || range == m_range)
        co_return;
    // Set before showCached(), which looks the snapshot up by the new choice.
    m_range = range;
    const bool found = showCached();
    notify();
    co_await refresh(false, found);
}

QCoro::Task<> StudyCycleDashboardController::setGroup(std::optional<QString> groupId)
{
    if (m_disposed || groupId == m_groupId)
        co_return;
    m_groupId = std::move(groupId);
    const bool found = showCached();
    notify();
    co_await refresh(false, found);
}

void StudyCycleDashboardController::dispose()
{
    m_disposed = true;
}

} // namespace kelvra

#include "moc_study_cycle_dashboard_controller.cpp"
