#pragma once
// Waiting in a test for something the event loop brings (a reply over loopback, a queued
// call, a worker's result) without sleeping. The event loop blocks in the system's poll as
// the application's own loop does, and the condition is looked at each time the loop has
// handled what was pending, so the wait ends on the turn that makes it true.
// QTest::qWaitFor sleeps 10 ms between turns and QTRY_* look every 50 ms: over a loopback
// backend that answers within a millisecond, those sleeps were most of the suite's wall time.
// This waits on real events only; time the application measures (debounces, retries,
// countdowns) is moved with a fixed clock or a manual timer source instead.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace kelvra::test {

// How many times longer real work may take here: an instrumented build (the sanitizers)
// runs the backend and the application several times slower, and its tests are started
// with KELVRA_WAIT_FACTOR set to the same factor as their time limits.
inline int waitFactor()
{
    static const int factor = std::max(1, qEnvironmentVariableIntValue("KELVRA_WAIT_FACTOR"));
    return factor;
}

// Runs the event loop until done() holds or limitMs (times the wait factor) has passed;
// done()'s last answer.
template<typename Done>
bool waitUntil(Done &&done, int limitMs = 5000)
{
    if (done())
        return true;
    limitMs *= waitFactor();
    QEventLoop loop;
    // A condition may itself run the event loop (a read through runTask): that inner loop's
    // turns do not look at it again.
    bool looking = false;
    bool met = false;
    const auto check = [&] {
        if (looking || met)
            return;
        looking = true;
        // Objects that this loop's handlers deleted later go now, as they would on the
        // application's own loop once a handler returns. Qt would keep them until this
        // nested loop ends, so a wait for a closed page to be gone ran to its limit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) {
            met = true;
            loop.quit();
        }
        looking = false;
    };
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    // A condition that a thread changes without posting anything is still seen.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    limit.start(limitMs);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A condition that consumes what it finds (a frame taken off a queue) is asked once more
    // only when it never held.
    return met || done();
}

// waitUntil for the QTRY_* macros (try_wait.h): the milliseconds it waited.
template<typename Done>
int waitUntilElapsed(Done &&done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    (void)waitUntil(std::forward<Done>(done), limitMs);
    return int(timer.elapsed());
}

} // namespace kelvra::test
