#include "core/app/left_page_memory.h"

#include "core/app/startup_memory.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/async/memory_relief.h"
#include "platform/async/timer_source.h"
#include "platform/router/router.h"

#include <QPixmapCache>
#include <QWidget>
#include <deque>
#include <numeric>

namespace kelvra {

void LeftPageMemory::follow(Router &router)
{
    follow(router, TimerSource::system());
}

void LeftPageMemory::follow(Router &router, TimerSource &timers)
{
    if (!of(router))
        new LeftPageMemory(router, timers);
}

LeftPageMemory *LeftPageMemory::of(Router &router)
{
    return router.findChild<LeftPageMemory *>(QString(), Qt::FindDirectChildrenOnly);
}

LeftPageMemory::LeftPageMemory(Router &router, TimerSource &timers) : QObject(&router), m_router(&router), m_timers(timers)
{
    m_page = router.currentPage();
    m_depth = router.depth();
    connect(&router, &Router::stackChanged, this, &LeftPageMemory::stackChanged);
}

void LeftPageMemory::stackChanged()
{
    if (!m_router)
        return;
    QWidget *page = m_router->currentPage();
    const int depth = m_router->depth();
    // A page left: popped, or replaced by a go (a tab switch keeps the shell's page).
    const bool left = depth < m_depth || (page != m_page && depth <= m_depth);
    m_page = page;
    m_depth = depth;
    if (!left)
        return;
    if (!m_waiting)
        fireAndForget(handBackWhenSettled(), "left page memory");
}

QCoro::Task<> LeftPageMemory::handBackWhenSettled()
{
    // Pages left while this waits are handed back with the first (the wait ends in quiet,
    // once they are gone and their successors drawn).
    QPointer<LeftPageMemory> self(this);
    m_waiting = true;
    constexpr auto step = std::chrono::milliseconds(250);
    const qsizetype window = qsizetype(kQuiet / step);
    const qint64 limit = std::chrono::nanoseconds(kBusyLimit).count();
    std::deque<qint64> steps;
    for (auto waited = std::chrono::milliseconds(0); waited < kLongestWait; waited += step) {
        const qint64 before = processorNs();
        co_await delayFor(m_timers, step);
        if (!self)
            co_return;
        steps.push_back(processorNs() - before);
        if (qsizetype(steps.size()) > window)
            steps.pop_front();
        if (qsizetype(steps.size()) == window && std::accumulate(steps.begin(), steps.end(), qint64(0)) < limit)
            break;
    }
    // The caches of what the left pages drew first, then the heaps' free pages and the code.
    memory_relief::relieve();
    QPixmapCache::clear();
    (void)StartupMemory::handBack();
    ++self->m_handBacks;
    self->m_waiting = false;
}

} // namespace kelvra
