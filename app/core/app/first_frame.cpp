#include "core/app/first_frame.h"

#include "platform/async/async.h"
#include "platform/async/clock_delay.h"

#include <QMetaMethod>

namespace kelvra {

namespace {
struct Latch {
    Latch()
    {
        // Connected first: the flag is set before any waiter hears the signal.
        QObject::connect(&notifier, &AsyncNotifier::finished, &notifier, [this] { shown = true; });
    }
    AsyncNotifier notifier; // finished(): the first frame is on screen
    bool shown = true;
    quint64 followed = 0;   // one more per window followed
};

// Never destroyed: a static one would go after the application object, and its QObject with it.
Latch &latch()
{
    static auto *instance = new Latch;
    return *instance;
}

void markShown()
{
    if (!latch().shown)
        Q_EMIT latch().notifier.finished();
}

QCoro::Task<> markShownAfterTheLongestWait(quint64 followed)
{
    co_await delayFor(FirstFrame::kLongestWait);
    if (latch().followed == followed)
        markShown();
}
} // namespace

void FirstFrame::follow(QObject *window)
{
    Latch &l = latch();
    if (!window || !l.shown)
        return;
    // The host and the application are built apart: its signal is found by its name.
    const QMetaObject *host = window->metaObject();
    const int signal = host->indexOfSignal("firstFrameShown()");
    if (signal < 0)
        return;
    const QMetaObject *own = l.notifier.metaObject();
    const QMetaMethod relay = own->method(own->indexOfSignal("finished()"));
    if (!QObject::connect(window, host->method(signal), &l.notifier, relay, Qt::SingleShotConnection))
        return;
    l.shown = false;
    fireAndForget(markShownAfterTheLongestWait(++l.followed), "first frame wait");
}

bool FirstFrame::shown()
{
    return latch().shown;
}

QCoro::Task<> FirstFrame::whenShown()
{
    if (latch().shown)
        co_return;
    (void)co_await waitForSignal(&latch().notifier, &AsyncNotifier::finished);
}

} // namespace kelvra
