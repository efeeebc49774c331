// A new account on a fresh data file answers its first question in the bank: after the
// streak's celebration the unlock toast slides in over the bank, stays its time on the
// toast timers and is marked shown; "Conquistas" then lists that emblem first with the
// local date of the unlock, and every other emblem locked, those under way with their
// progress.

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "features/user/achievements/achievement_card.h"
#include "features/user/achievements/achievement_controller.h"
#include "core/services/achievements/achievement_notifier.h"
#include "features/user/achievements/achievement_toast_card.h"
#include "features/user/achievements/achievement_unlock_overlay.h"
#include "features/user/achievements/achievements_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "e2e_support.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The shown widgets of a type inside root, top to bottom, then left to right.
template<typename W>
QList<W *> shownInOrder(QWidget *root)
{
    QList<W *> found;
    for (W *w : root->findChildren<W *>())
        if (w->isVisibleTo(root) && w->window() == root->window())
            found << w;
    std::sort(found.begin(), found.end(), [root](W *a, W *b) {
        const QPoint pa = a->mapTo(root, QPoint()), pb = b->mapTo(root, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

} // namespace

class TestAchievementFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void cleanup()
    {
        m_window.reset();
        m_session.stop();
        AchievementNotifier::instance().clear();
    }
    void firstAnswerShowsTheToastAndLeadsTheList();

private:
    ui::ScopedReducedMotion m_motion;
    QTemporaryDir m_dir;
    LocalSession m_session;
    kelvra::test::ManualTimers m_timers;
    std::unique_ptr<QWidget> m_window;
};

void TestAchievementFlow::firstAnswerShowsTheToastAndLeadsTheList()
{
    m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The application root's arrangement: the router's pages under the unlock overlay,
    // whose toast timeline runs on timers the test moves.
    m_window = std::make_unique<QWidget>();
    m_window->resize(1440, 900);
    auto *overlay = new AchievementUnlockOverlay(new Navigator(&appRouter()), m_timers, m_window.get());
    overlay->setGeometry(m_window->rect());
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/auth"), 15000);

    QVERIFY(!m_session.signUp(LocalSession::email("estreia")).isEmpty());
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Lia Prado"}, {"username", "estreia"}, {"onboarding_completed", true},
                                             {"birth_month", 3}, {"birth_year", 2008}}));
    QVERIFY(kelvra::test::runTask(authGuardProvider().refresh()).finished());
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/hoje"), 10000);
    QVERIFY(LocalSession::waitForTheGuard());
    QVERIFY(AchievementNotifier::instance().queue().empty()); // a new account has nothing to announce

    // The bank: the first card's first alternative, then "Confirmar Resposta".
    QCoro::Task<QVariant> bankOpen = appRouter().push(QStringLiteral("/questions"));
    QPointer<QWidget> bank;
    QTRY_VERIFY((bank = appRouter().currentPage()) && bank->findChild<QuestionsScreen *>());
    QList<QuestionCard *> cards;
    QTRY_VERIFY_WITH_TIMEOUT(!(cards = shownInOrder<QuestionCard>(bank)).isEmpty(), 15000);
    const QuestionModel question = cards.first()->inputs().question;
    QVERIFY(!question.alternatives.isEmpty());
    cards.first()->inputs().onSelectAlternative(question.alternatives.first().id);
    QuestionConfirmButton *confirm = nullptr;
    QTRY_VERIFY((confirm = [&]() -> QuestionConfirmButton * {
        for (QuestionConfirmButton *b : shownInOrder<QuestionConfirmButton>(bank))
            if (b->reacts())
                return b;
        return nullptr;
    }()));
    kelvra::test::RequestLog log(m_session.backend());
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());

    // The first day of a streak is celebrated first, and the level the answer reached; the
    // toast follows their close. Each is closed as it opens: on a loaded machine the level-up
    // can open after the streak's sheet was closed.
    QTRY_VERIFY_WITH_TIMEOUT(!kelvra::test::openRoutes(m_window.get()).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        for (ui::ModalRoute *route : kelvra::test::openRoutes(m_window.get()))
            route->close();
        return overlay->isShowing();
    }(), 10000);
    AchievementToastCard *toast = overlay->toast();
    QVERIFY(toast);
    QCOMPARE(toast->achievement().name, QStringLiteral("Primeira Questão"));
    QCOMPARE(toast->lines().first(), QStringLiteral("Conquista desbloqueada!"));
    QCOMPARE(appRouter().currentPage(), bank.data()); // over the bank
    QVERIFY(toast->isVisible() && toast->window() == m_window.get());
    // In from above, at rest for its time, out again; then marked and taken off the queue.
    // Each step of the timeline waits on the overlay's timers once it has armed them.
    const auto stepWhenArmed = [this](std::chrono::milliseconds span) {
        if (!kelvra::test::waitUntil([this] { return m_timers.pendingCount() > 0; }, 5000))
            return false;
        m_timers.advance(span.count());
        return true;
    };
    QVERIFY(stepWhenArmed(AchievementUnlockOverlay::kSlide));
    ui::AnimationDriver::instance().finishAll();
    QCOMPARE(overlay->slideOffset(), 0.0);
    QCOMPARE(overlay->fade(), 1.0);
    kelvra::test::saveSnapshot(m_window.get(), QStringLiteral("first-answer-toast"));
    QVERIFY(stepWhenArmed(AchievementUnlockOverlay::kHold));
    QCOMPARE(log.count(QStringLiteral("mark_achievement_notifications_shown")), 0);
    QVERIFY(stepWhenArmed(AchievementUnlockOverlay::kSlide));
    QTRY_COMPARE(log.count(QStringLiteral("mark_achievement_notifications_shown")), 1);
    QTRY_VERIFY(AchievementNotifier::instance().queue().empty() || AchievementNotifier::instance().queue().front().id != toast->achievement().id);

    // "Conquistas": that emblem and level 2, which the answer's XP reached and the list's
    // read holds (no target reads locked at 100 %), first with today's local date; the rest
    // locked.
    QCoro::Task<QVariant> listOpen = appRouter().push(QStringLiteral("/achievements"));
    AchievementsScreen *screen = nullptr;
    QTRY_VERIFY(appRouter().currentPage() && (screen = appRouter().currentPage()->findChild<AchievementsScreen *>()));
    QTRY_COMPARE(screen->bodyState(), QStringLiteral("cards"));
    QList<AchievementCard *> emblems;
    QTRY_VERIFY((emblems = shownInOrder<AchievementCard>(screen)).size() >= 4);
    QCOMPARE(QSet<QString>({emblems.at(0)->accessibleName(), emblems.at(1)->accessibleName()}),
             (QSet<QString>{QStringLiteral("Primeira Questão"), QStringLiteral("Primeiros Passos")}));
    const QString today = Clock::now().toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < 2; ++i)
        QVERIFY2(emblems.at(i)->accessibleDescription().contains(today), qPrintable(emblems.at(i)->accessibleDescription()));
    QCOMPARE(screen->controller().unlockedCount(), 2);
    if (kelvra::test::snapshotsWanted()) {
        QTRY_VERIFY(!bank->isVisible()); // the page's entrance over the bank has ended
        kelvra::test::saveSnapshot(m_window.get(), QStringLiteral("first-answer-list"));
    }
    // The nearest locked ones lead the rest, each with its progress; none carries a date.
    QVERIFY2(emblems.at(2)->accessibleDescription().contains(QLatin1Char('%')), qPrintable(emblems.at(2)->accessibleDescription()));
    for (int i = 2; i < emblems.size(); ++i)
        QVERIFY2(!emblems.at(i)->accessibleDescription().contains(today), qPrintable(emblems.at(i)->accessibleName()));
}

#include "tst_achievement_flow.moc"
KELVRA_TEST_CLASS(TestAchievementFlow)
