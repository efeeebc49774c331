/*
 * Checks when a wait for the first frame ends: with the window's signal, at once if there is no
 * signal to wait for, or after the longest wait. FirstFrame is used through static calls, so what
 * it holds outlasts a test; each test therefore calls follow() before it looks at anything else.
 */
#include "core/app/first_frame.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {
// Stands in for the host's window: the signal is all the application knows of it.
class HostWindowStandIn : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void firstFrameShown();
};
} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitersGoOnWithTheHostsFirstFrame();
    void aWindowWithoutTheSignalHoldsNothing();
    void noFrameAtAllHoldsBackOnlyForTheLongestWait();
};

void TestFirstFrame::waitersGoOnWithTheHostsFirstFrame()
{
    HostWindowStandIn window;
    FirstFrame::follow(&window);
    QVERIFY(!FirstFrame::shown());
    auto early = test::startTask(FirstFrame::whenShown());
    auto later = test::startTask(FirstFrame::whenShown());
    // One turn of the event loop gives a wait that ends too early the chance to show itself.
    QTest::qWait(0);
    QVERIFY(!early.finished() && !later.finished());
    Q_EMIT window.firstFrameShown();
    QTRY_VERIFY(early.finished() && later.finished());
    QVERIFY(FirstFrame::shown());
    // Once shown, a wait returns at once; a second signal changes nothing.
    Q_EMIT window.firstFrameShown();
    QVERIFY(test::startTask(FirstFrame::whenShown()).finished());
}

void TestFirstFrame::aWindowWithoutTheSignalHoldsNothing()
{
    QObject plain;
    FirstFrame::follow(&plain);
    // Following no window at all must not hold anyone back either.
    FirstFrame::follow(nullptr);
    QVERIFY(FirstFrame::shown());
    QVERIFY(test::startTask(FirstFrame::whenShown()).finished());
}

void TestFirstFrame::noFrameAtAllHoldsBackOnlyForTheLongestWait()
{
    // Time stands still until the test moves it, so the longest wait passes through advance() and
    // not in real time.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    HostWindowStandIn window;
    FirstFrame::follow(&window);
    auto waiting = test::startTask(FirstFrame::whenShown());
    QTest::qWait(0);
    QVERIFY(!waiting.finished());
    clock.advance(FirstFrame::kLongestWait);
    QTRY_VERIFY(waiting.finished());
    QVERIFY(FirstFrame::shown());
}

#include "tst_first_frame.moc"
KELVRA_TEST_CLASS(TestFirstFrame)
