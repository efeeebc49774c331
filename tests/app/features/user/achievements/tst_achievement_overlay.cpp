// The unlock toasts on manual timers: one toast at a time (400 ms in, 3 s, 400 ms out),
// the notice marked after each and the queue popped, the next one straight after; an
// overlay removed mid-toast neither marks nor pops.

#include "achievements_test_support.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/achievements/achievement_toast_card.h"
#include "features/user/achievements/achievement_unlock_overlay.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

class TestAchievementOverlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void toastsRunOneAfterAnother();
    void overlayGoneMidToastLeavesTheNotice();

private:
    void step(qint64 ms);
    [[nodiscard]] QStringList marked() const;

    LocalSession m_session;
    std::unique_ptr<RequestLog> m_log;
    ManualTimers m_timers;
    std::unique_ptr<QWidget> m_window;
};

void TestAchievementOverlay::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!m_session.signUp(LocalSession::email("toast")).isEmpty());
    AchievementNotifier::instance().clear();
    m_log = std::make_unique<RequestLog>(m_session.backend());
    m_window = std::make_unique<QWidget>();
    m_window->resize(390, 844);
    m_window->show();
}

void TestAchievementOverlay::cleanup()
{
    m_window.reset();
    m_log.reset();
    m_session.stop();
    AchievementNotifier::instance().clear();
}

// The timers move, and the toast's steps scheduled on the way get their turn.
void TestAchievementOverlay::step(qint64 ms)
{
    m_timers.advance(ms);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QStringList TestAchievementOverlay::marked() const
{
    QStringList out;
    for (const Json &body : m_log->bodies(QStringLiteral("mark_achievement_notifications_shown")))
        out << readArray(body, "p_achievement_ids").dump().c_str();
    return out;
}

void TestAchievementOverlay::toastsRunOneAfterAnother()
{
    auto *overlay = new AchievementUnlockOverlay(new QWidget, m_timers, m_window.get());
    overlay->resize(m_window->size());
    overlay->show();
    AchievementNotifier::instance().push({achievementRow("a", Json{{"subtitle", "Sub"}, {"xp_reward", 50}, {"xp_granted", 7}}),
                                          achievementRow("b"), achievementRow("c")});
    QTRY_VERIFY(overlay->isShowing());
    AchievementToastCard *toast = overlay->toast();
    QVERIFY(toast);
    QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Three lines and the pill of "xp_reward", not "xp_granted".
    QCOMPARE(toast->lines(), (QStringList{"Conquista desbloqueada!", "Conquista a", "Sub", "+50 XP"}));
    step(400);
    step(2999);
    QVERIFY(marked().isEmpty());
    QCOMPARE(queuedCodes(), (QStringList{"a", "b", "c"}));
    step(1);
    step(399);
    QVERIFY(marked().isEmpty());
    step(1);
    // Marked, then popped; the next toast starts at once.
    QTRY_COMPARE(queuedCodes(), (QStringList{"b", "c"}));
    QCOMPARE(marked(), QStringList{R"(["a"])"});
    QTRY_COMPARE(toast->achievement().id, QStringLiteral("b"));
    QVERIFY(overlay->isShowing());
    // Without a subtitle: two text lines.
    QCOMPARE(toast->lines(), (QStringList{"Conquista desbloqueada!", "Conquista b", "+0 XP"}));
    // A push during a toast only waits in the queue (a duplicate is dropped).
    AchievementNotifier::instance().push({achievementRow("c"), achievementRow("d")});
    for (const char *next : {"c", "d"}) {
        step(400);
        step(3000);
        step(400);
        QTRY_COMPARE(toast->achievement().id, QString::fromLatin1(next));
    }
    step(400);
    step(3000);
    step(400);
    QTRY_VERIFY(AchievementNotifier::instance().queue().empty());
    QTRY_VERIFY(!overlay->isShowing());
    QCOMPARE(marked(), (QStringList{R"(["a"])", R"(["b"])", R"(["c"])", R"(["d"])"}));
    // The last toast stays, faded out above the page.
    QCOMPARE(overlay->fade(), 0.0);
}

void TestAchievementOverlay::overlayGoneMidToastLeavesTheNotice()
{
    auto *overlay = new AchievementUnlockOverlay(new QWidget, m_timers, m_window.get());
    overlay->show();
    AchievementNotifier::instance().push({achievementRow("a")});
    QTRY_VERIFY(overlay->isShowing());
    step(400);
    step(1000);
    delete overlay;
    step(2000);
    step(400);
    step(400);
    // A new overlay shows the same notice again: it was neither marked nor popped.
    auto *again = new AchievementUnlockOverlay(new QWidget, m_timers, m_window.get());
    again->show();
    QTRY_VERIFY(again->isShowing());
    QCOMPARE(again->toast()->achievement().id, QStringLiteral("a"));
    QVERIFY(marked().isEmpty());
    QCOMPARE(queuedCodes(), QStringList{"a"});
}

#include "tst_achievement_overlay.moc"
KELVRA_TEST_CLASS(TestAchievementOverlay)
