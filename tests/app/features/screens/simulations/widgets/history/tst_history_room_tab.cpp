// The "Sala" tab against the local backend in process: a five-member room and a solo run
// on both sides of a window of 1024 (the blocks in order, the 7 : 4 row with the
// standings on the right, the answer key expanding in place or not), a room whose
// leaderboard is empty, a room the student never joined (error page, forced retry), the
// pull-to-refresh held until the forced load ends, and no request nor rebuild when the
// tabs switch (request log).

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_podium.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_standings.h"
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
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QScrollArea>
#include <QTest>

using namespace kelvra;

namespace {

// The blocks' kinds, in order.
QStringList roomTabKinds(const QList<QPointer<QWidget>> &blocks)
{
    QStringList out;
    for (const QPointer<QWidget> &b : blocks) {
        if (qobject_cast<RoomHeaderCard *>(b))
            out << QStringLiteral("header");
        else if (qobject_cast<RoomPodium *>(b))
            out << QStringLiteral("podium");
        else if (qobject_cast<RoomQuestionRundown *>(b))
            out << QStringLiteral("rundown");
        else if (qobject_cast<RoomHeadToHead *>(b))
            out << QStringLiteral("duels");
        else if (qobject_cast<RoomAnswerKey *>(b))
            out << QStringLiteral("key");
        else if (qobject_cast<RoomStandings *>(b))
            out << QStringLiteral("standings");
        else
            out << QStringLiteral("?");
    }
    return out;
}

bool roomTabLoaded(const HistoryRoomTab *tab)
{
    return tab && (tab->shows() == HistoryRoomTab::Shows::mobile || tab->shows() == HistoryRoomTab::Shows::desktop);
}


} // namespace

class TestHistoryRoomTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::prepareHistoryTests()); }
    void cleanupTestCase() { test::endHistoryTests(); }

    void init()
    {
        QVERIFY2(test::startHistorySession(m_session), qPrintable(m_session.error()));
        const test::HistoryClass students = test::signUpHistoryClass(m_session);
        QVERIFY(students.complete());
        m_ana = students.ana;
        m_room = test::playFiveMemberRoom(m_session, students, 2);
        m_solo = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrwr")}), 3);
        m_foreign = test::playForeignRoom(m_session, students);
        QVERIFY(!m_room.isEmpty() && !m_solo.isEmpty() && !m_foreign.isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        m_session.stop();
    }

    // A five-member room through the history screen: the blocks, the form by the window,
    // and a tab switch that asks for nothing and rebuilds nothing.
    void room_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("390") << 390 << 844;
        QTest::newRow("1023") << 1023 << 768;
        QTest::newRow("1024") << 1024 << 768;
        QTest::newRow("1440") << 1440 << 900;
    }
    void room()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const bool desktop = width >= HistoryRoomTab::kDesktopFrom;
        kelvra::test::HistoryPageOpened o = kelvra::test::openHistoryPage(m_room, QSize(width, height));
        QVERIFY(o.screen);
        o.screen->tabs()->setIndex(1);
        auto *tab = qobject_cast<HistoryRoomTab *>(o.screen->tabView()->page(1));
        QVERIFY(tab);
        QVERIFY(test::waitUntil([&] { return roomTabLoaded(tab); }));
        QCOMPARE(tab->shows(), desktop ? HistoryRoomTab::Shows::desktop : HistoryRoomTab::Shows::mobile);
        QCOMPARE(roomTabKinds(tab->blocks()), (QStringList{"header", "podium", "rundown", "duels", "key", "standings"}));
        QCOMPARE(tab->sideColumn() != nullptr, desktop);
        auto *standings = qobject_cast<RoomStandings *>(tab->blocks().last());
        QCOMPARE(standings->tiles().size(), 5);
        if (desktop) {
            QVERIFY(tab->sideColumn()->isAncestorOf(standings));
            QVERIFY(!tab->mainColumn()->isAncestorOf(standings));
            // 7 : 4 (the gap between them aside).
            const double share = double(tab->mainColumn()->width()) / double(tab->sideColumn()->width());
            QVERIFY2(share > 1.6 && share < 1.9, qPrintable(QString::number(share)));
            QVERIFY(tab->mainColumn()->width() + tab->sideColumn()->width() <= HistoryRoomTab::kContentMax);
        }
        auto *key = qobject_cast<RoomAnswerKey *>(tab->blocks().at(4));
        QCOMPARE(key->isWide(), desktop);
        if (desktop) {
            key->activate();
            QVERIFY(key->isExpanded());
            QCOMPARE(key->grid()->cards().size(), 5);
        }
        QCoreApplication::processEvents();
        test::saveSnapshot(o.window.get(), QStringLiteral("history-room-tab-%1x%2").arg(width).arg(height));
        // Switching away and back: no request, no rebuild, the answer key as it was.
        const qsizetype asked = m_log->count(QStringLiteral("get_room_simulation_stats"));
        QCOMPARE(asked, 1);
        const int builds = tab->builds();
        o.screen->tabs()->setIndex(0);
        QCoreApplication::processEvents();
        o.screen->tabs()->setIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), asked);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 1);
        QCOMPARE(tab->builds(), builds);
        QCOMPARE(key->isExpanded(), desktop);
    }

    // A solo run's blocks (the tab's own list) and the list the other tab appends, a room
    // with an empty leaderboard, and the blocks' order on each side of 1024.
    void blockLists_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<bool>("side");
        QTest::newRow("solo 390") << "solo" << 390 << QStringList{"header", "rundown", "duels", "key", "standings"} << false;
        QTest::newRow("solo 1440") << "solo" << 1440 << QStringList{"header", "rundown", "duels", "key", "standings"} << true;
        // The records gone, the student's answers go with them: no head-to-head either.
        QTest::newRow("empty board 390") << "empty" << 390 << QStringList{"header", "rundown", "key"} << false;
        QTest::newRow("empty board 1440") << "empty" << 1440 << QStringList{"header", "rundown", "key"} << false;
    }
    void blockLists()
    {
        QFETCH(QString, which);
        QFETCH(int, width);
        QFETCH(bool, side);
        const QString room = which == QLatin1String("solo") ? m_solo : m_room;
        if (which == QLatin1String("empty"))
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/history_drop_room_records"),
                                       Json{{"room_id", room}})
                         .status,
                     200);
        QWidget window;
        window.resize(width, 900);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryRoomTab(&ctrl, room, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return roomTabLoaded(tab); }));
        QTEST(roomTabKinds(tab->blocks()), "kinds");
        QCOMPARE(tab->sideColumn() != nullptr, side);
        if (width >= 1024 && !side)
            QCOMPARE(tab->mainColumn()->width(), tab->mainColumn()->parentWidget()->width());
        // The solo list never holds the podium, the duels or the standings.
        QList<QPointer<QWidget>> solo;
        for (QWidget *w : soloRoomBlocks(*ctrl.roomStats()))
            solo << w;
        const QStringList soloKinds = roomTabKinds(solo);
        QCOMPARE(soloKinds, (QStringList{"header", "rundown", "key"}));
        for (const QPointer<QWidget> &w : solo)
            delete w.data();
        QCoreApplication::processEvents();
        test::saveSnapshot(&window, QStringLiteral("history-room-tab-%1-%2").arg(which).arg(width));
    }

    // A room the student never joined: the error page with the controller's text, and a
    // retry that asks again, forced.
    void neverJoined()
    {
        QWidget window;
        window.resize(390, 844);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryRoomTab(&ctrl, m_foreign, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return tab->shows() == HistoryRoomTab::Shows::error; }));
        auto *error = qobject_cast<HistoryErrorView *>(tab->body());
        QVERIFY(error);
        bool said = false;
        for (const ui::TextBlockView *t : error->findChildren<ui::TextBlockView *>())
            said = said || t->text() == SimulationHistoryController::kRoomError;
        QVERIFY(said);
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QWidget *retry = nullptr;
        for (QWidget *w : error->findChildren<QWidget *>())
            if (w->accessibleName() == HistoryErrorView::kRetry)
                retry = w;
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_room_simulation_stats")) == 2; }));
        QVERIFY(test::waitUntil([&] { return tab->shows() == HistoryRoomTab::Shows::error; }));
        QCOMPARE(ctrl.roomError().value_or(QString()), SimulationHistoryController::kRoomError);
    }

    // Pull-to-refresh: a forced load, the loading page while it runs, the indicator held
    // until it ends, then the room again.
    void pullToRefresh()
    {
        QWidget window;
        window.resize(390, 844);
        SimulationHistoryController ctrl;
        auto *tab = new HistoryRoomTab(&ctrl, m_room, &window);
        tab->setGeometry(window.rect());
        window.show();
        QVERIFY(test::waitUntil([&] { return roomTabLoaded(tab); }));
        m_log->clear();
        QPointer<ui::PullToRefresh> pull = tab->pull();
        QVERIFY(pull);
        bool finished = false;
        connect(pull, &ui::PullToRefresh::refreshFinished, this, [&finished] { finished = true; });
        QStringList seen;
        connect(&ctrl, &SimulationHistoryController::changed, this, [&] {
            seen << QString::number(int(tab->shows())) + QLatin1Char('/') + QString::number(int(finished));
        });
        pull->refresh();
        QVERIFY(pull->isRefreshing());
        QCOMPARE(tab->shows(), HistoryRoomTab::Shows::loading);
        QVERIFY(test::waitUntil([&] { return roomTabLoaded(tab); }));
        QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        QCOMPARE(m_log->count(QStringLiteral("get_simulation_insights")), 1);
        // Loading shown while the indicator spun; the refresh ended with the load.
        QCOMPARE(seen, (QStringList{"0/0", "2/0"}));
        QVERIFY(test::waitUntil([&] { return finished || !pull; }));
    }

private:
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_ana;
    QString m_room;
    QString m_solo;
    QString m_foreign;
};

KELVRA_TEST_CLASS(TestHistoryRoomTab)
#include "tst_history_room_tab.moc"
