/*
 * Checks the hidden unlock by quick taps and the rules for animation length and staggered
 * entrances. Tap cases run on a fixed clock moved by hand, so gaps are exact to the millisecond,
 * while the entrance case waits in real time. The unlock is one shared instance, put back before
 * each case. The reduced-motion switch is static too, so cases that change it must leave it off.
 */
#include "core/motion/app_entrance.h"
#include "core/motion/app_motion.h"
#include "platform/ui/entrance_effect.h"
#include "core/motion/debug_unlock.h"
#include "platform/async/clock.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

class TestMotion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { DebugUnlock::instance().resetForTests(); }
    void debugUnlockCountsQuickTaps_data();
    void debugUnlockCountsQuickTaps();
    void tapsOnTheWrappedTileCountOnce();
    void reducedMotionZeroesDurations();
    void entranceStaggersAndHonoursReducedMotion();
};

void TestMotion::debugUnlockCountsQuickTaps_data()
{
    QTest::addColumn<QList<int>>("gapsMs"); // gap before each tap after the first
    QTest::addColumn<bool>("unlocked");
    // Each gap is judged alone: 600 ms still counts, although the whole run takes 1300 ms. The
    // next row shows that 601 ms breaks it.
    QTest::newRow("five quick taps") << QList<int>{100, 600, 1, 599} << true;
    QTest::newRow("fifth tap 601 ms late") << QList<int>{100, 100, 100, 601} << false;
    // The 700 ms gap makes the third tap the first of a new run; the four gaps of 100 ms after it
    // bring that run to five.
    QTest::newRow("restart then five") << QList<int>{100, 700, 100, 100, 100, 100} << true;
    QTest::newRow("four taps") << QList<int>{10, 10, 10} << false;
}

void TestMotion::debugUnlockCountsQuickTaps()
{
    QFETCH(QList<int>, gapsMs);
    QFETCH(bool, unlocked);
    ScopedFixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC));
    auto &unlock = DebugUnlock::instance();
    QSignalSpy spy(&unlock, &DebugUnlock::unlockedChanged);
    unlock.registerTap();
    for (const int gap : gapsMs) {
        clock.advance(std::chrono::milliseconds(gap));
        unlock.registerTap();
    }
    QCOMPARE(unlock.unlocked(), unlocked);
    QCOMPARE(spy.count(), unlocked ? 1 : 0);
    if (unlocked) {
        // Once unlocked, further taps change nothing and never lock again.
        for (int i = 0; i < 6; ++i)
            unlock.registerTap();
        QVERIFY(unlock.unlocked());
        QCOMPARE(spy.count(), 1);
    }
}

void TestMotion::tapsOnTheWrappedTileCountOnce()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC));
    auto *tile = new QLabel(QStringLiteral("Versão do app"));
    DebugUnlockTap wrapper(tile);
    wrapper.resize(200, 40);
    wrapper.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wrapper));
    // Clicks land on the inner tile and must reach the wrapper once each. Counted twice, four
    // clicks would make eight taps and unlock too early.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(tile, Qt::LeftButton);
        clock.advance(100ms);
    }
    QVERIFY(!DebugUnlock::instance().unlocked());
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(DebugUnlock::instance().unlocked());
}

void TestMotion::reducedMotionZeroesDurations()
{
    AppMotion::setReduced(true);
    QCOMPARE(AppMotion::duration(420ms), 0ms);
    AppMotion::setReduced(false);
    QCOMPARE(AppMotion::duration(420ms), 420ms);
}

void TestMotion::entranceStaggersAndHonoursReducedMotion()
{
    // The delay grows up to position 8 and is held there; a negative position gives no delay.
    QCOMPARE(AppEntrance(new QWidget, 8).delayMs(), 480);
    QCOMPARE(AppEntrance(new QWidget, 20).delayMs(), 480); // no longer than position 8
    QCOMPARE(AppEntrance(new QWidget, -3).delayMs(), 0);

    // The switch is set before the entrance is built, and each round builds new widgets, so
    // neither round sees the other's progress.
    for (const bool reduced : {true, false}) {
        AppMotion::setReduced(reduced);
        QWidget host;
        auto *card = new QLabel(QStringLiteral("cartão"));
        auto *entry = new AppEntrance(card, 8, &host);
        entry->resize(200, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *effect = ui::EntranceEffect::of(card);
        QVERIFY(effect);
        if (reduced) {
            QCOMPARE(effect->progress(), 1.0); // shown at once
        } else {
            // Holds only because the 480 ms delay is still running when the window is first
            // exposed.
            QCOMPARE(effect->opacity(), 0.0);   // waits out its delay first
            QTRY_COMPARE_WITH_TIMEOUT(effect->progress(), 1.0, 5000);
            QCOMPARE(effect->offset(), QPointF(0, 0));
        }
    }
    AppMotion::setReduced(false);
}

QTEST_MAIN(TestMotion)
#include "tst_motion.moc"
