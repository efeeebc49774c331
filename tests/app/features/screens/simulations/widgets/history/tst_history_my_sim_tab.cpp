// The "Meu desempenho" tab against the local backend in process: a five-member room on
// both sides of a window of 1024 (the blocks in order, the 6 : 5 row), a solo run with
// the room's blocks after its own, an attempt without times (no pace block), loaded
// statistics without the student's result ("Sem resultado"), a room never joined (error
// page, forced retry), pull-to-refresh, and no request nor rebuild when the tabs switch
// (request log).

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/my_sim/history_my_sim_tab.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_hero.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_pace.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_review.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_skills.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "platform/ui/text_block_view.h"
#include "history_page_opener.h"
#include "history_test_session.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kelvra;

namespace {

// Names each block by its widget class, keeping the list's order, so that one QCOMPARE checks both
// which blocks exist and their sequence. A block of another class, or one already destroyed (its
// QPointer is null and each cast fails), becomes "?" instead of being dropped, so it still breaks
// the comparison.
QStringList mySimKinds(const QList<QPointer<QWidget>> &blocks)
{
    QStringList out;
    for (const QPointer<QWidget> &b : blocks) {
        if (qobject_cast<MySimHero *>(b))
            out << QStringLiteral("hero");
        else if (qobject_cast<MySimMetrics *>(b))
            out << QStringLiteral("metrics");
        else if (qobject_cast<MySimSkills *>(b))
            out << QStringLiteral("skills");
        else if (qobject_cast<MySimReviewList *>(b))
            out << QStringLiteral("review");
        else if (qobject_cast<MySimExpectation *>(b))
            out << QStringLiteral("expectation");
        else if (qobject_cast<MySimPace *>(b))
            out << QStringLiteral("pace");
        else if (qobject_cast<MySimQuestionMap *>(b))
            out << QStringLiteral("map");
        else if (qobject_cast<MySimTrend *>(b))
            out << QStringLiteral("trend");
        else if (qobject_cast<RoomHeaderCard *>(b))
            out << QStringLiteral("header");
        else if (qobject_cast<RoomQuestionRundown *>(b))
            out << QStringLiteral("rundown");
        else if (qobject_cast<RoomAnswerKey *>(b))
            out << QStringLiteral("key");
        else
            out << QStringLiteral("?");
    }
    return out;
}

// True only for the two layouts that show an attempt. A null tab and the loading, empty and error
// states all give false, so a wait on this runs out if the load ends on another page.
bool mySimLoaded(const HistoryMySimTab *tab)
{
    return tab && (tab->shows() == HistoryMySimTab::Shows::mobile || tab->shows() == HistoryMySimTab::Shows::desktop);
}


// The blocks of the tab that only the desktop columns hold, in their column order.
QStringList kindsIn(const QList<QPointer<QWidget>> &blocks, const QWidget *column)
{
    // isAncestorOf looks through the whole parent chain, so a block counts even when wrapped in
    // other widgets inside the column. Blocks outside the column, such as the hero and the metrics
    // on desktop, are left out. A null column gives an empty list.
    QList<QPointer<QWidget>> in;
    for (const QPointer<QWidget> &b : blocks)
        if (column && column->isAncestorOf(b))
            in << b;
    return mySimKinds(in);
}

// The page scrolled a screen at a time, one picture each (only when pictures are asked for).
void mySimScrolledSnapshots(HistoryMySimTab *tab, QWidget *window, const QString &name)
{
    if (!test::snapshotsWanted() || !tab->scroll())
        return;
    QScrollBar *bar = tab->scroll()->verticalScrollBar();
    const int step = tab->scroll()->viewport()->height();
    // The first screen is the caller's own picture, so the names start at page2. With a step of
    // 700 and a maximum of 1000, i = 1 scrolls to 700 and i = 2 asks for 1400, which the bar
    // clamps to 1000, the bottom; i = 3 stops because 1400 is past the maximum. A page that fits
    // has a maximum of 0 and gives no picture here.
    for (int i = 1; (i - 1) * step < bar->maximum(); ++i) {
        bar->setValue(i * step);
        // Lets the scroll and its repaint happen before the picture is taken.
        QCoreApplication::processEvents();
        test::saveSnapshot(window, name + QStringLiteral("-page%1").arg(i + 1));
    }
    // Back to the top, so that the checks after this helper find the page as it was.
    bar->setValue(0);
    QCoreApplication::processEvents();
}

} // namespace

class TestHistoryMySimTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::prepareHistoryTests()); }
    void cleanupTestCase() { test::endHistoryTests(); }

    // Qt Test runs this before each test function and again for each data row, so every row has
    // its own session, students and runs. That is why the tests can expect exact request counts,
    // and why one of them may drop the records of a room without harming the next.
    void init()
    {
        QVERIFY2(test::startHistorySession(m_session), qPrintable(m_session.error()));
        const test::HistoryClass students = test::signUpHistoryClass(m_session);
        QVERIFY(students.complete());
        m_ana = students.ana;
        m_room = test::playFiveMemberRoom(m_session, students, 3);
        // A single attempt makes the run that solo() expects the screen to show as solo. The one
        // "w" matters too: solo() expects a review block, while emptyRightColumn() plays "rrrrr"
        // and expects none.
        m_solo = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrwr")}), 2);
        Json untimed = test::runAttempt(m_ana, "rwrr-");
        // One zero for each of the five answers replaces the times runAttempt gave. The other
        // student's attempt in the same run is left as built, so the missing pace block in
        // untimed() has to come from this student's own times.
        untimed["seconds"] = Json::array({0, 0, 0, 0, 0});
        m_untimed = test::playRun(m_session, Json::array({untimed, test::runAttempt(students.others[0], "rrrrr")}), 1);
        m_foreign = test::playForeignRoom(m_session, students);
        // An empty id stops the test here, before a page is opened on it.
        QVERIFY(!m_room.isEmpty() && !m_solo.isEmpty() && !m_untimed.isEmpty() && !m_foreign.isEmpty());
        // Created last, once the students and runs are in place, because the tests go on to count
        // the requests of the page itself.
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        // The log was built on the session's backend, so it goes before that session stops.
        m_log.reset();
        m_session.stop();
    }

    // A five-member room through the history screen: the blocks in order, the layout by
    // the window, and a tab switch that asks for nothing and rebuilds nothing.
    void room_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("390") << 390 << 844;
        // 1023 and 1024 share a height, so only the one pixel of width can account for the change
        // of layout.
        QTest::newRow("1023") << 1023 << 768;
        QTest::newRow("1024") << 1024 << 768;
        QTest::newRow("1440") << 1440 << 900;
    }
    void room()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The expected layout follows the tab's own constant, so the rows stay right on either
        // side of it if the threshold moves.
        const bool desktop = width >= HistoryMySimTab::kDesktopFrom;
        kelvra::test::HistoryPageOpened o = kelvra::test::openHistoryPage(m_room, QSize(width, height));
        QVERIFY(o.screen);
        auto *tab = qobject_cast<HistoryMySimTab *>(o.screen->tabView()->page(0));
        QVERIFY(tab);
        QVERIFY(!tab->isSolo());
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        // Without the insights the skills and expectation blocks would be missing, as
        // withoutInsights() shows, and the lists below would fail for a less obvious reason.
        QVERIFY(o.screen->controller()->soloInsights());
        QCOMPARE(tab->shows(), desktop ? HistoryMySimTab::Shows::desktop : HistoryMySimTab::Shows::mobile);
        // The first run of the account: no trend yet; no room block in this tab.
        const QStringList kinds = mySimKinds(tab->blocks());
        if (!desktop) {
            QCOMPARE(kinds, (QStringList{"hero", "metrics", "skills", "review", "expectation", "pace", "map"}));
            QVERIFY(!tab->leftColumn() && !tab->rightColumn());
        } else {
            // The hero and the metrics appear in neither list, since on desktop they sit outside
            // both columns.
            QCOMPARE(kindsIn(tab->blocks(), tab->leftColumn()), (QStringList{"expectation", "pace", "map"}));
            QCOMPARE(kindsIn(tab->blocks(), tab->rightColumn()), (QStringList{"skills", "review"}));
            // The 6 : 5 row gives 6 / 5 = 1.2, for example 600 against 500 pixels. The band from
            // 1.1 to 1.3 leaves room for rounding, yet equal columns (1.0) or a 3 : 2 split (1.5)
            // fail.
            const double share = double(tab->leftColumn()->width()) / double(tab->rightColumn()->width());
            QVERIFY2(share > 1.1 && share < 1.3, qPrintable(QString::number(share)));
        }
        QCoreApplication::processEvents();
        test::saveSnapshot(o.window.get(), QStringLiteral("history-my-sim-%1x%2").arg(width).arg(height));
        mySimScrolledSnapshots(tab, o.window.get(), QStringLiteral("history-my-sim-%1x%2").arg(width).arg(height));
        // One opening of the page asks for each of the two once. These counts and the build number
        // are the baseline for the tab switch below.
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 1);
        const int builds = tab->builds();
        o.screen->tabs()->setIndex(1);
        // Events run after each switch, so that work queued by leaving or returning to the tab is
        // done before the counts are compared.
        QCoreApplication::processEvents();
        o.screen->tabs()->setIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 1);
        QCOMPARE(tab->builds(), builds);
    }

    // A solo run shows the tab alone, its own blocks then the room's solo blocks: after
    // the trend on a phone, after the map in the desktop's left column.
    void solo_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("390") << 390;
        QTest::newRow("1024") << 1024;
        QTest::newRow("1440") << 1440;
    }
    void solo()
    {
        QFETCH(int, width);
        // The height follows the width: 1024 gets 768, anything under 600 gets 844 and the rest
        // 900, the same sizes as in room().
        kelvra::test::HistoryPageOpened o = kelvra::test::openHistoryPage(m_solo, QSize(width, width == 1024 ? 768 : width < 600 ? 844 : 900));
        QVERIFY(o.screen);
        // The tab is fetched only after the screen reports a solo run and its current page really
        // is this tab; a pointer taken sooner could be null.
        QVERIFY(test::waitUntil([&] { return o.screen->isSolo() && qobject_cast<HistoryMySimTab *>(o.screen->currentPage()); }));
        auto *tab = qobject_cast<HistoryMySimTab *>(o.screen->currentPage());
        QVERIFY(tab->isSolo());
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        // Unlike in room(), a trend is expected, because the room played in init() gives the same
        // student an earlier run.
        if (width < HistoryMySimTab::kDesktopFrom) {
            QCOMPARE(mySimKinds(tab->blocks()),
                     (QStringList{"hero", "metrics", "skills", "review", "expectation", "pace", "map", "trend", "header", "rundown", "key"}));
        } else {
            QCOMPARE(kindsIn(tab->blocks(), tab->leftColumn()), (QStringList{"expectation", "pace", "map", "header", "rundown", "key"}));
            QCOMPARE(kindsIn(tab->blocks(), tab->rightColumn()), (QStringList{"skills", "review", "trend"}));
        }
        QCoreApplication::processEvents();
        test::saveSnapshot(o.window.get(), QStringLiteral("history-my-sim-solo-%1").arg(width));
        // Every block at least as tall as its content asks for the width it has.
        for (const QPointer<QWidget> &b : tab->blocks())
            if (b->hasHeightForWidth())
                QVERIFY2(b->height() >= b->heightForWidth(b->width()),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(b->accessibleName()).arg(b->height()).arg(b->heightForWidth(b->width()))));
        // Comes after the height checks, so that they measure the page before any scrolling.
        mySimScrolledSnapshots(tab, o.window.get(), QStringLiteral("history-my-sim-solo-%1").arg(width));
    }

    // Answers without times: no pace block in either layout, nor a pace tile.
    void untimed_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("390") << 390;
        QTest::newRow("1440") << 1440;
    }
    void untimed()
    {
        QFETCH(int, width);
        QWidget window;
        window.resize(width, 900);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryMySimTab(&ctrl, m_untimed, false, &window);
        // The window has no layout, so the tab must be given its size by hand. That width decides
        // between the phone and desktop layouts.
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        const QStringList kinds = mySimKinds(tab->blocks());
        QVERIFY2(!kinds.contains("pace"), qPrintable(kinds.join(',')));
        // Shows that the blocks were built, so the missing pace block above is not just the result
        // of an empty list.
        QVERIFY(kinds.contains("map"));
        // The metrics follow the hero as the second block in both layouts. The cast fails the test
        // if that order changes.
        auto *metrics = qobject_cast<MySimMetrics *>(tab->blocks().at(1));
        QVERIFY(metrics);
        for (QWidget *t : metrics->strip()->tiles())
            QVERIFY(!t->accessibleName().contains(QStringLiteral("Ritmo")));
    }

    // Statistics loaded without the student's result: the empty page, no error, no pull.
    void noResult()
    {
        // Done before the tab exists, so that its first load already meets a room without records.
        // The status check keeps a refused control call from looking like a fault of the tab.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/history_drop_room_records"),
                                   Json{{"room_id", m_room}})
                     .status,
                 200);
        QWidget window;
        window.resize(390, 844);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryMySimTab(&ctrl, m_room, false, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return tab->shows() == HistoryMySimTab::Shows::empty; }));
        QVERIFY(qobject_cast<HistoryEmptyView *>(tab->body()));
        // The tab offers no pull on this page, so pull() is null here, while pullToRefresh()
        // expects one on a loaded attempt.
        QVERIFY(!tab->pull());
        QStringList texts;
        for (const ui::TextBlockView *t : tab->body()->findChildren<ui::TextBlockView *>())
            texts << t->text();
        // On failure the message lists every text found on the page, joined by "|".
        QVERIFY2(texts.contains(HistoryMySimTab::kNoResultTitle) && texts.contains(HistoryMySimTab::kNoResultMessage),
                 qPrintable(texts.join('|')));
    }

    // Insights that fail: the blocks from the statistics alone stay (hero, metrics, review,
    // pace, map); skills, expectation and trend go.
    void withoutInsights_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("390") << 390;
        QTest::newRow("1440") << 1440;
    }
    void withoutInsights()
    {
        QFETCH(int, width);
        // Armed before the tab is built, so that the failure is waiting when the tab asks for its
        // insights.
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/get_simulation_insights"), 500, Json{{"message", "fora do ar"}}));
        QWidget window;
        window.resize(width, 900);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryMySimTab(&ctrl, m_solo, false, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        // Proves that the failure took effect; the tab still counts as loaded, so failed insights
        // alone do not lead to the error page.
        QVERIFY(!ctrl.soloInsights());
        if (width < HistoryMySimTab::kDesktopFrom) {
            // The run is the one from solo(), but the tab is built here with false as its third
            // argument, and no header, rundown or key is expected.
            QCOMPARE(mySimKinds(tab->blocks()), (QStringList{"hero", "metrics", "review", "pace", "map"}));
        } else {
            QCOMPARE(kindsIn(tab->blocks(), tab->leftColumn()), (QStringList{"pace", "map"}));
            QCOMPARE(kindsIn(tab->blocks(), tab->rightColumn()), (QStringList{"review"}));
        }
    }

    // No skills, no review list and no trend: the right column stays empty and the left
    // one keeps 6 of the 11 parts.
    void emptyRightColumn()
    {
        // Both conditions are needed to empty the right column: a run without mistakes leaves no
        // review list, and failed insights take away the skills and the trend. The expectation
        // goes with them, which leaves the pace and the map on the left.
        const QString perfect = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrrr")}), 0);
        QVERIFY(!perfect.isEmpty());
        QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/get_simulation_insights"), 500, Json{{"message", "fora do ar"}}));
        QWidget window;
        window.resize(1440, 900);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryMySimTab(&ctrl, perfect, false, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        QCoreApplication::processEvents();
        QCOMPARE(kindsIn(tab->blocks(), tab->rightColumn()), QStringList());
        QCOMPARE(kindsIn(tab->blocks(), tab->leftColumn()), (QStringList{"pace", "map"}));
        // The empty column must still exist and keep its width: of 1100 pixels the left one takes
        // about 600, not all of them. kindsIn() alone would not notice a missing column, as it
        // gives an empty list for null as well.
        const double share = double(tab->leftColumn()->width()) / double(tab->rightColumn()->width());
        QVERIFY2(share > 1.1 && share < 1.3, qPrintable(QString::number(share)));
    }

    // A room the student never joined: the error page with the controller's text and a
    // retry that asks again, forced.
    void neverJoined()
    {
        QWidget window;
        window.resize(390, 844);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryMySimTab(&ctrl, m_foreign, false, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return tab->shows() == HistoryMySimTab::Shows::error; }));
        auto *error = qobject_cast<HistoryErrorView *>(tab->body());
        QVERIFY(error);
        QStringList texts;
        for (const ui::TextBlockView *t : error->findChildren<ui::TextBlockView *>())
            texts << t->text();
        QVERIFY2(texts.contains(SimulationHistoryController::kRoomError), qPrintable(texts.join('|')));
        // The button is found by its accessible name, so a renamed or missing retry fails the
        // check below instead of the click.
        QWidget *retry = nullptr;
        for (QWidget *w : error->findChildren<QWidget *>())
            if (w->accessibleName() == HistoryErrorView::kRetry)
                retry = w;
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        // The first load made one request and the retry must make the second; an answer from a
        // cache would leave the count at 1. This wait has to come before the next one, since the
        // tab already showed the error page before the click.
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_room_simulation_stats")) == 2; }));
        QVERIFY(test::waitUntil([&] { return tab->shows() == HistoryMySimTab::Shows::error; }));
    }

    // Pull-to-refresh: a forced load, the loading page while it runs, then the attempt again.
    void pullToRefresh()
    {
        QWidget window;
        window.resize(390, 844);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryMySimTab(&ctrl, m_room, false, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        // Drops the requests of the first load, so the counts at the end belong to the refresh
        // alone: 1 each, not 2.
        m_log->clear();
        // A QPointer, because the page that holds the pull may be replaced during the refresh; it
        // then turns null instead of dangling.
        QPointer<ui::PullToRefresh> pull = tab->pull();
        QVERIFY(pull);
        pull->refresh();
        QVERIFY(pull->isRefreshing());
        // No events run between refresh() and this check, so the tab has to switch to the loading
        // page within the call itself. That also makes the next wait meaningful, as it cannot be
        // met by the old page.
        QCOMPARE(tab->shows(), HistoryMySimTab::Shows::loading);
        QVERIFY(test::waitUntil([&] { return mySimLoaded(tab); }));
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 1);
    }

private:
    // Declared before the log, so that even without cleanup() the log is destroyed first, members
    // being destroyed in reverse order.
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    // This id and the run ids below are filled again by init() for each row, so none may be kept
    // from one test to the next.
    QString m_ana;
    QString m_room;
    QString m_solo;
    QString m_untimed;
    QString m_foreign;
};

// The class is declared with Q_OBJECT in a .cpp file, so its moc file is included here, after the
// full definition it depends on.
KELVRA_TEST_CLASS(TestHistoryMySimTab)
#include "tst_history_my_sim_tab.moc"
