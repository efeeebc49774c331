/*
 * Merges the last cached copy, the live study agenda and the next action into one plan snapshot,
 * and signals only when the result differs. Construction takes the in-memory copy if there is one,
 * then a coroutine reads the stored copy when needed and starts a load. A finished load and the
 * change signals of the block controller and the action service all end in rebuild, which works
 * the snapshot out again from the state held here. The coroutines may resume after the object is
 * gone, so they test a QPointer before touching members again.
 */
#include "features/pages/today/controllers/today_controller.h"

#include "features/pages/today/services/next_action_service.h"
#include "features/pages/today/services/today_page_cache.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {

// A block without a topic takes its subject as the title, and the subtitle then omits the subject
// so it isn't shown twice. With no group label, a review of "Ótica" in "Física" gives "Ótica" over
// "Física · revisão"; without the topic it gives "Física" over "revisão".
TodayPlanItem todayPlanItem(const StudyAgendaItem &item, bool flexible)
{
    const StudyBlock &b = item.block;
    TodayPlanItem out;
    out.blockId = b.id;
    out.title = b.topicName.isEmpty() ? b.subjectName : b.topicName;
    QStringList parts;
    if (!b.topicName.isEmpty() && !b.subjectName.isEmpty())
        parts << b.subjectName;
    if (!b.groupLabel.isEmpty())
        parts << b.groupLabel;
    if (b.kind == QLatin1String("review"))
        parts << QStringLiteral("revisão");
    out.subtitle = parts.join(QStringLiteral(" · "));
    out.timeLabel = flexible ? QString() : item.rangeLabel();
    out.color = b.groupColor;
    out.minutes = b.remainingMinutes();
    out.isNow = item.isNow;
    return out;
}

} // namespace

TodayController::TodayController(QObject *parent) : QObject(parent)
{
    // A copy found here marks the plan as fromCache, which makes paintFromCache skip the stored
    // read and go straight to the load.
    if (const std::optional<Json> held = TodayPageCache::memory(QString::fromLatin1(TodayPageCache::kPlanKey)))
        m_plan = TodayPlanSnapshot::fromJson(*held);
    m_blocks = new StudyBlockController(this);
    connect(m_blocks, &StudyBlockController::changed, this, &TodayController::rebuild);
    connect(&NextActionService::instance(), &NextActionService::changed, this, &TodayController::rebuild);
    if (NextActionService::instance().current())
        m_plan.nextAction = NextActionService::instance().current();
    fireAndForget(paintFromCache(), "today plan copy");
}

TodayController::~TodayController()
{
    dispose();
}

StudyBlockController *TodayController::blocks() const
{
    return m_blocks;
}

void TodayController::dispose()
{
    // The destructor calls this again after an explicit dispose, so the flag makes the second call
    // do nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(&NextActionService::instance(), nullptr, this, nullptr);
    if (m_blocks) {
        disconnect(m_blocks, nullptr, this, nullptr);
        m_blocks->dispose();
    }
}

QCoro::Task<> TodayController::paintFromCache()
{
    QPointer<TodayController> self(this);
    if (!m_plan.fromCache) {
        const std::optional<Json> stored = co_await TodayPageCache::read(QString::fromLatin1(TodayPageCache::kPlanKey));
        // The pointer is tested first: m_disposed can't be read once the object is destroyed.
        if (!self || m_disposed)
            co_return;
        // The stored copy is painted only while no load has run or is running, so a slow read
        // can't put old data over newer.
        if (stored && m_loadsFinished == 0 && !m_loading) {
            m_plan = TodayPlanSnapshot::fromJson(*stored);
            notify();
        }
    }
    if (self && !m_disposed)
        co_await load(false);
}

QCoro::Task<> TodayController::load(bool force)
{
    // A call made during a running load returns at once; it neither waits for that load nor queues
    // another, even with force.
    if (m_loading || m_disposed || !SupabaseBackend::isInitialized() || SupabaseBackend::currentUserId().isEmpty())
        co_return;
    QPointer<TodayController> self(this);
    m_loading = true;
    StudyCycleStatePtr state = co_await StudyCycleService::instance().getState(force);
    if (!self)
        co_return;
    // A throw from the blocks' load is kept as a flag so the next action is still resolved. Only
    // locals are used from here until self is tested again.
    bool failed = false;
    try {
        if (m_blocks)
            co_await m_blocks->load(force);
    } catch (...) {
        failed = true;
    }
    // After the cycle's reads: its priority comes from the round they bring up to date.
    const std::optional<NextAction> action = co_await NextActionService::instance().resolve(force);
    if (!self)
        co_return;
    m_loading = false;
    if (m_disposed)
        co_return;
    if (state)
        m_hasCycle = state->hasAnyGroup();
    // The cycle's state unread (no answer and no copy) is as much a failure as the blocks'.
    m_failed = (failed || !state) && !(m_blocks && m_blocks->today());
    // Wraps the answer in the outer optional, so "loaded, and there is no next action" stays
    // distinct from "not loaded yet".
    m_nextAction = action;
    // Counted before rebuild, whose branch for a missing agenda applies only once a load has
    // finished.
    ++m_loadsFinished;
    rebuild();
    if (m_plan.planState == TodayPanelState::ready)
        fireAndForget(TodayPageCache::write(QString::fromLatin1(TodayPageCache::kPlanKey), m_plan.toJson()), "today plan copy");
    Q_EMIT loaded();
}

void TodayController::rebuild()
{
    if (m_disposed)
        return;
    TodayPlanSnapshot next = m_plan;
    // The service's own answer while it holds one (it tells every change), else the last
    // load's, else the copy's.
    const NextActionService &actions = NextActionService::instance();
    // An empty answer that isn't stale counts as an answer and clears the copy's action; only a
    // stale, empty service falls through to the last load's.
    if (actions.current() || !actions.isStale())
        next.nextAction = actions.current();
    else if (m_nextAction)
        next.nextAction = *m_nextAction;
    const StudyCycleTodayPtr today = m_blocks ? m_blocks->today() : nullptr;
    if (today) {
        next.fromCache = false;
        next.flexible = today->flexible;
        next.restDay = today->isRestDay;
        next.doneMinutes = today->doneMinutesToday();
        next.availableMinutes = today->availableMinutes;
        next.items.clear();
        for (const StudyAgendaItem &item : today->agenda) {
            if (next.items.size() >= kMaxItems)
                break;
            next.items << todayPlanItem(item, today->flexible);
        }
        next.hasCycle = m_hasCycle.value_or(!today->agenda.isEmpty() || !today->doneToday.isEmpty());
        next.planState = TodayPanelState::ready;
    } else if (m_loadsFinished > 0) {
        // An unknown m_hasCycle doesn't equal false, so the plan is emptied only when the state
        // was read and holds no group.
        if (m_hasCycle == false) {
            next.hasCycle = false;
            next.items.clear();
            next.fromCache = false;
            next.planState = TodayPanelState::ready;
        } else if (m_failed && next.planState != TodayPanelState::ready) {
            // Reached only when nothing ready is on show; a painted copy survives a failed load.
            next.planState = TodayPanelState::failed;
        }
    }
    // The comparison includes fromCache, so live data equal to the copy still signals once, while
    // repeated identical rebuilds stay silent.
    if (next == m_plan)
        return;
    m_plan = std::move(next);
    notify();
}

std::optional<StudyBlock> TodayController::block(const QString &blockId) const
{
    const StudyCycleTodayPtr today = m_blocks ? m_blocks->today() : nullptr;
    if (!today)
        return std::nullopt;
    // Searches the whole agenda, not just the first kMaxItems rows, and returns a copy of the
    // block.
    for (const StudyAgendaItem &item : today->agenda)
        if (item.block.id == blockId)
            return item.block;
    return std::nullopt;
}

void TodayController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kelvra

#include "moc_today_controller.cpp"
