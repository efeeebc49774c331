/*
 * Suspends a task for a span, either by checking Clock against a deadline after each timer or by
 * waiting for one call from a given TimerSource.
 */
#include "platform/async/clock_delay.h"

#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/async/timer_source.h"

#include <QTimer>
#include <memory>

namespace kelvra {

namespace {
// How often a wait on a fixed clock looks whether the clock has moved.
constexpr std::chrono::milliseconds kFixedClockPoll{5};
} // namespace

QCoro::Task<> delayFor(std::chrono::milliseconds span)
{
    const qint64 deadline = Clock::nowMs() + span.count();
    while (Clock::nowMs() < deadline) {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        const qint64 left = deadline - Clock::nowMs();
        // A clock fixed at 1000 and a span of 100 give the deadline 1100; after advance(100) the
        // next poll, at most about 5 ms of real time later, ends the loop.
        timer->start(Clock::isFixed() ? kFixedClockPoll : std::chrono::milliseconds(left));
        (void)co_await waitForSignal(timer.get(), &QTimer::timeout);
    }
}

QCoro::Task<> delayFor(TimerSource &timers, std::chrono::milliseconds span)
{
    auto done = std::make_unique<AsyncNotifier>();
    auto fired = std::make_shared<bool>(false);
    AsyncNotifier *notifier = done.get();
    const auto call = timers.singleShot(span, [notifier, fired] {
        *fired = true;
        Q_EMIT notifier->finished();
    });
    // If the source fires already inside singleShot, finished() goes out before anyone listens,
    // and a wait begun now would miss it.
    if (!*fired)
        (void)co_await waitForSignal(notifier, &AsyncNotifier::finished);
}

} // namespace kelvra
