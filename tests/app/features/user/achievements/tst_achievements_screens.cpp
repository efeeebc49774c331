// Both achievements screens against the local backend, read through what they announce:
// the count pill and summary, the list below 600 px and the grid from 600 (the public
// screen: list on phones), the empty category, and a reload on every queue change that
// keeps the list when the backend fails.

#include "achievements_test_support.h"
#include "core/app/app_fonts.h"
#include "features/user/achievements/achievement_card.h"
#include "features/user/achievements/achievement_cards_view.h"
#include "features/user/achievements/achievement_category_filter.h"
#include "features/user/achievements/achievement_controller.h"
#include "core/widgets/achievements/achievement_screen_parts.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/achievements/achievements_screen.h"
#include "features/user/achievements/public_achievements_screen.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QScrollBar>
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// The accessible names of the widgets of a type under root that are shown, in y then x order.
template<typename W>
QStringList shownNames(QWidget *root)
{
    QList<W *> found;
    for (W *w : root->findChildren<W *>())
        if (w->isVisibleTo(root))
            found << w;
    std::sort(found.begin(), found.end(), [root](W *a, W *b) {
        const QPoint pa = a->mapTo(root, QPoint()), pb = b->mapTo(root, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList out;
    for (W *w : found)
        out << w->accessibleName();
    return out;
}

// The top bar's title with its count pill, as announced.
QString titleOf(QWidget *screen)
{
    auto *title = screen->findChild<AchievementTitleRow *>();
    return title ? title->accessibleName() : QString();
}
} // namespace

class TestAchievementsScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { (void)registerPackedFonts(buildDataPath()); }
    void init();
    void cleanup();
    void ownScreenListsUnlockedFirst_data();
    void ownScreenListsUnlockedFirst();
    void ownScreenFiltersAndKeepsItsListWhenAReloadFails();
    void publicScreenShowsWhatIsPublic_data();
    void publicScreenShowsWhatIsPublic();

private:
    LocalSession m_session;
    QString m_uid;
};

void TestAchievementsScreens::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("telas"));
    QVERIFY(!m_uid.isEmpty());
    // The sign-in's own read of the pending notices ends before the unlocks below: landing
    // later, it would queue them and reload a screen that already shows its cards.
    QVERIFY(LocalSession::waitForTheGuard());
    AchievementNotifier::instance().clear();
    // Level 5 and two answered questions: two level emblems unlocked, the question ones on their way.
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}, {"total_questions_answered", 2}, {"username", "telas"}}));
    QCOMPARE(codesOfReply(callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "level_reached"}, {"p_value", 5}})).size(), 2);
    // The sign-in stored the catalogue before these unlocks.
    AchievementService::instance().cache().invalidate(m_uid);
}

void TestAchievementsScreens::cleanup()
{
    m_session.stop();
    AchievementNotifier::instance().clear();
}

void TestAchievementsScreens::ownScreenListsUnlockedFirst_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("grid");
    QTest::newRow("599 list") << 599 << false;
    QTest::newRow("600 grid") << 600 << true;
    QTest::newRow("1440 grid") << 1440 << true;
}

void TestAchievementsScreens::ownScreenListsUnlockedFirst()
{
    QFETCH(int, width);
    QFETCH(bool, grid);
    AchievementsScreen screen;
    screen.resize(width, 900);
    screen.show();
    QTRY_COMPARE(screen.bodyState(), QStringLiteral("cards"));
    const int total = screen.controller().totalCount();
    QVERIFY(total > 50);
    // The two level emblems the check unlocked, and the first question's, which the count
    // reached without a check: the server's read holds it, so no card is locked at 100 %.
    QCOMPARE(titleOf(&screen), QStringLiteral("Conquistas 3/%1").arg(total));
    QCOMPARE(screen.cards()->isGrid(), grid);
    if (grid)
        QCOMPARE(screen.cards()->columns(), AchievementCardsView::columnsFor(width - 32));
    // The cards in view are made on a later turn of the event loop than the state change.
    QStringList cards;
    QTRY_VERIFY((cards = shownNames<AchievementCard>(&screen)).size() >= 4);
    // The unlocks first (the clock stands still: any order), then the nearest locked one.
    QCOMPARE(QSet<QString>({cards[0], cards[1], cards[2]}),
             (QSet<QString>{"Primeiros Passos", "Estudante Dedicado", "Primeira Questão"}));
    QCOMPARE(cards[3], QStringLiteral("Mente Afiada")); // level 5 of 10
    // The summary counts the XP of the unlocks.
    const QStringList summary = shownNames<QWidget>(&screen).filter(QStringLiteral("conquistas desbloqueadas"));
    QCOMPARE(summary.size(), 1);
    QCOMPARE(summary.first(), QStringLiteral("3 conquistas desbloqueadas · +50 XP")); // the checks' rewards
}

void TestAchievementsScreens::ownScreenFiltersAndKeepsItsListWhenAReloadFails()
{
    AchievementsScreen screen;
    screen.resize(390, 844);
    screen.show();
    QTRY_COMPARE(screen.bodyState(), QStringLiteral("cards"));
    const QString title = titleOf(&screen);
    // A category without any unlock or progress keeps the pill and the summary.
    auto *filter = screen.findChild<AchievementCategoryFilter *>();
    QVERIFY(filter);
    // The strip runs the screen's whole width; its chips start at the page's inset and
    // scroll to the same inset at the other end.
    QCOMPARE(filter->width(), screen.width());
    QCOMPARE(filter->chip(AchievementCategory::all)->mapTo(&screen, QPoint()).x(), ui::space::GapLarge);
    filter->horizontalScrollBar()->setValue(filter->horizontalScrollBar()->maximum());
    QWidget *last = filter->chip(allCategories().back());
    QCOMPARE(last->mapTo(&screen, QPoint(last->width(), 0)).x(), screen.width() - ui::space::GapLarge);
    filter->horizontalScrollBar()->setValue(0);
    static_cast<ui::Pressable *>(filter->chip(AchievementCategory::ranking))->onPressed();
    QCOMPARE(screen.controller().filter(), AchievementCategory::ranking);
    QVERIFY(screen.bodyState() == QLatin1String("cards"));
    static_cast<ui::Pressable *>(filter->chip(AchievementCategory::questions))->onPressed();
    QCoreApplication::processEvents();
    const auto firstCard = [&screen] {
        QList<AchievementCard *> cards = screen.findChildren<AchievementCard *>();
        cards.removeIf([&screen](AchievementCard *c) { return !c->isVisibleTo(&screen); });
        std::sort(cards.begin(), cards.end(), [&screen](AchievementCard *a, AchievementCard *b) {
            return a->mapTo(&screen, QPoint()).y() < b->mapTo(&screen, QPoint()).y();
        });
        return cards.isEmpty() ? QString() : cards.first()->accessibleName() + QStringLiteral(" · ") + cards.first()->accessibleDescription();
    };
    // Two answers reached the first question's target: held, not "1 / 1 · 100%" and locked.
    QVERIFY2(firstCard().startsWith(QStringLiteral("Primeira Questão")) && !firstCard().contains(QStringLiteral("1 / 1")),
             qPrintable(firstCard()));
    // Ten answers and their check unlock the next one: the queue changes, the screen reloads with it.
    RequestLog log(m_session.backend());
    QVERIFY(m_session.setProfileColumns(Json{{"total_questions_answered", 10}}));
    const Json reply = callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "total_questions"}, {"p_value", 10}});
    QCOMPARE(codesOfReply(reply), QStringList{QStringLiteral("dez_questoes")});
    AchievementNotifier::instance().push(Achievement::listFromJson(reply));
    QTRY_COMPARE(log.count(QStringLiteral("get_achievements_with_progress")), 1);
    QTRY_COMPARE(screen.bodyState(), QStringLiteral("cards"));
    QCOMPARE(titleOf(&screen), title.left(title.indexOf(QLatin1Char(' '))) + QStringLiteral(" 4/%1").arg(screen.controller().totalCount()));
    QCoreApplication::processEvents();
    QVERIFY2(firstCard().startsWith(QStringLiteral("Ritmo de Estudo")) && !firstCard().contains(QStringLiteral("10 / 10")),
             qPrintable(firstCard()));
    // A reload that fails keeps the list it had.
    QVERIFY(failNext(m_session, QStringLiteral("/rest/v1/rpc/get_achievements_with_progress"), 400, Json{{"code", "XX000"}, {"message", "falhou"}}));
    AchievementNotifier::instance().clear();
    QTRY_COMPARE(log.count(QStringLiteral("get_achievements_with_progress")), 2);
    QTRY_COMPARE(screen.bodyState(), QStringLiteral("cards"));
    QCOMPARE(screen.controller().unlockedCount(), 4);
}

void TestAchievementsScreens::publicScreenShowsWhatIsPublic_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("state");
    QTest::newRow("phone list") << "telas" << 599 << "list";
    QTest::newRow("tablet grid") << "telas" << 600 << "grid";
    QTest::newRow("nobody") << "ninguem" << 1024 << "empty";
}

void TestAchievementsScreens::publicScreenShowsWhatIsPublic()
{
    QFETCH(QString, username);
    QFETCH(int, width);
    QFETCH(QString, state);
    QVERIFY(m_session.signUp(LocalSession::email("visita")).size() > 0);
    PublicAchievementsScreen screen(username);
    screen.resize(width, 800);
    screen.show();
    QTRY_VERIFY(!screen.loading());
    QCoreApplication::processEvents();
    if (state == QLatin1String("empty")) {
        QVERIFY(screen.findChild<QWidget *>(QStringLiteral("PublicAchievementsEmpty")));
        QCOMPARE(titleOf(&screen), QStringLiteral("Conquistas de @ninguem"));
        return;
    }
    QCOMPARE(titleOf(&screen), QStringLiteral("Conquistas de @telas 2"));
    QCOMPARE(screen.cards()->isGrid(), state == QLatin1String("grid"));
    QCOMPARE(shownNames<AchievementCard>(&screen).size(), 2);
    QCOMPARE(PublicAchievementsScreen::countText(1), QStringLiteral("1 conquista desbloqueada"));
    QVERIFY(!shownNames<QWidget>(&screen).filter(QStringLiteral("2 conquistas desbloqueadas · +50 XP")).isEmpty());
}

#include "tst_achievements_screens.moc"
KELVRA_TEST_CLASS(TestAchievementsScreens)
