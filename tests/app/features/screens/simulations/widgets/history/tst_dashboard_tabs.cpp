// The three dashboard tabs against the local backend in process, through the history
// screen on a router: a student with a dozen simulations (every other one shared with
// two rivals) and a new account. Overview: the blocks and the wide row, a tappable and a
// plain recent tile, the spreadsheet saved through the save dialog and read back, the
// outcomes by toast, a second press while running, the screen closed mid-export.
// Content: each chip's request (request log), the chosen chip sending nothing, the
// panels' conditions and the two columns from 1024, the practice button. Rivals: the
// cards, the grid's columns at its 900 boundary, the profile, meeting and duel pushes.
// With KELVRA_SNAPSHOT_DIR set, each tab is saved at the three sizes.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/widgets/app_message.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_panels.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tab_selection.h"
#include "history_test_session.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/simulation_history_fixture.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "support/toast_log.h"
#include "support/xlsx_read_back.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {

// Builds the route table the tests run on. Only the history route shows a real screen; the places
// it can push to are plain labels, so a test checks where a press led without loading another
// feature. The room id is a child route of the history, which is why a tapped simulation ends up
// under "/simulations/history/".
std::vector<Route> dashRoutes()
{
    // The returned builder keeps the two raw pointers and uses them later, when the page is built.
    // That works because the arguments are string literals, which live as long as the program; a
    // temporary buffer would be gone by then.
    const auto label = [](const char *prefix, const char *param) {
        return [prefix, param](const RouteState &s) -> QWidget * {
            auto *l = new QLabel(QString::fromLatin1(prefix) + s.pathParameter(QString::fromLatin1(param)));
            l->setAccessibleName(l->text());
            return l;
        };
    };
    return {Route{.path = QStringLiteral("/"), .builder = label("início", "none")},
            Route{.path = QStringLiteral("/simulations/history"),
                  .builder = [](const RouteState &) -> QWidget * { return new SimulationHistoryScreen(std::nullopt); },
                  .routes = {Route{.path = QStringLiteral(":roomId"), .builder = label("histórico ", "roomId")}}},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label("sala ", "roomId")},
            Route{.path = QStringLiteral("/profile/:username"), .builder = label("perfil ", "username")},
            Route{.path = QStringLiteral("/simulations/config"), .builder = label("config", "none")}};
}

// True only once a tab shows its content in one of the two layouts. A null tab counts as not
// loaded, so a failed cast ends in a timed-out wait rather than a crash. The loading and empty
// states count as not loaded too, which is why the tests that may meet an empty page wait on
// shows() directly.
template<typename Tab>
bool dashLoaded(const Tab *tab)
{
    return tab && (tab->shows() == DashTab::Shows::mobile || tab->shows() == DashTab::Shows::desktop);
}

// Presses and releases at the centre of the widget. The events are handled before this returns, so
// a test can check at once whatever the press changes synchronously.
void dashClick(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// Each data row gets its own backend, accounts and built history from init(), then opens the
// history screen through open() or one of the helpers on top of it. The members carry the session,
// the request log and the router from init() to cleanup(), which runs after a failed row too, so
// nothing may be left over for the next one.
class TestDashboardTabs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(test::prepareHistoryTests()); }
    void cleanupTestCase() { test::endHistoryTests(); }

    void init()
    {
        QVERIFY2(test::startHistorySession(m_session), qPrintable(m_session.error()));
        // A display name that must reach the duel's query whole.
        m_session.backend().catalogue().addTestControl(QStringLiteral("dash_rename"),
                                                       [](backend::Database &db, const Json &body, const QDateTime &) -> Json {
                                                           // The name and id are bound to the placeholders,
                                                           // never pasted into the statement, so a name with
                                                           // special characters is stored exactly as sent.
                                                           db.exec(QStringLiteral("UPDATE user_profiles SET name = ? WHERE user_id = ?"),
                                                                   {readString(body, "name"), readString(body, "user_id")});
                                                           return Json{{"ok", true}};
                                                       });
        // The answers gone, the hand-ins kept: a history with nothing to export.
        m_session.backend().catalogue().addTestControl(QStringLiteral("dash_wipe_answers"),
                                                       [](backend::Database &db, const Json &body, const QDateTime &) -> Json {
                                                           // Only the answers of the given student are removed,
                                                           // so the rivals' side of the shared simulations
                                                           // stays as it was.
                                                           db.exec(QStringLiteral("DELETE FROM simulation_answers WHERE user_id = ?"),
                                                                   {readString(body, "user_id")});
                                                           return Json{{"ok", true}};
                                                       });
        // The screens load the history of whoever signed up last, so Ana, the student with the
        // simulations, comes after her two rivals. emptyAccount() relies on the same rule: it
        // signs up one more account and finds nothing there.
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_caio = m_session.signUp(test::LocalSession::email("caio"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        // An empty id means the sign-up failed. It is caught here, before the ids go into the
        // fixture, where it would surface as a far less clear error.
        QVERIFY(!m_bia.isEmpty() && !m_caio.isEmpty() && !m_ana.isEmpty());
        // Twelve simulations of five questions make 60 answers, the number of rows the export test
        // looks for. Sharing every second one gives meetings with the rivals as well as
        // simulations done alone.
        const auto r = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_history"),
                                         Json{{"user_id", m_ana}, {"rival_ids", Json::array({m_bia, m_caio})}, {"simulations", 12},
                                              {"questions", 5}, {"bank_size", 60}, {"shared_every", 2}});
        QCOMPARE(r.status, 200);
        // The test object lives through all the rows, so without this the list would grow from 12
        // to 24 on the second row and the size check below would fail.
        m_rooms.clear();
        for (const Json &id : r.json.value("room_ids", Json::array()))
            m_rooms << QString::fromStdString(id.get<std::string>());
        QCOMPARE(m_rooms.size(), 12);
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/dash_rename"),
                                   Json{{"user_id", m_bia}, {"name", "Bia & Cia"}})
                     .status,
                 200);
        // The log is created after the accounts and the history are in place, so the counts in the
        // tests are about what the screens ask for and not about the setup.
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
        // A static switch, shared by every router in the process, that makes location() report
        // pushed pages; the tests read it to see where a press led. cleanup() turns it off again
        // so that other test classes in the same run are not affected.
        Router::setLocationFollowsPushes(true);
    }
    // The order matters. The navigator holds a bare pointer to the router and has to go first, and
    // the log was built on the session's backend, so it goes before the session stops.
    void cleanup()
    {
        Router::setLocationFollowsPushes(false);
        AppMessage::dismissAll();
        m_navigator.reset();
        m_router.reset();
        m_log.reset();
        m_session.stop();
    }

    // The overview's blocks, the wide row from 1024 and a recent tile opening its room.
    void overview_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("390") << 390 << 844;
        QTest::newRow("1024") << 1024 << 768;
        QTest::newRow("1440") << 1440 << 900;
    }
    void overview()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        SimulationHistoryScreen *s = open(QSize(width, height));
        QVERIFY(s);
        auto *tab = qobject_cast<DashOverviewTab *>(s->currentPage());
        QVERIFY(tab);
        QVERIFY(test::waitUntil([&] { return dashLoaded(tab); }));
        // The width 1024 is itself one of the rows, so the edge is tested exactly: that width
        // already gets the desktop layout.
        QCOMPARE(tab->shows(), width >= 1024 ? DashTab::Shows::desktop : DashTab::Shows::mobile);
        QCOMPARE(tab->blocks().size(), 6);
        auto *hero = qobject_cast<StatsResultHero *>(tab->blocks().at(0));
        QVERIFY(hero);
        // Twelve falls into the band from 5 to 19, hence this wording rather than "simulados
        // feitos" or the veteran's line.
        QCOMPARE(hero->headline(), u"12 simulados na bagagem");
        QVERIFY(qobject_cast<StatsMetricStrip *>(tab->blocks().at(1)));
        // The strip takes the height of its rows at its width (four metrics, two rows on a phone).
        auto *strip = qobject_cast<StatsMetricStrip *>(tab->blocks().at(1));
        QCOMPARE(strip->height(), strip->heightForWidth(strip->width()));
        QVERIFY(qobject_cast<dash::HabitPanel *>(tab->blocks().at(2)));
        QCOMPARE(bool(tab->wideRow()), width >= 1024);
        if (tab->wideRow()) {
            // 4 : 5 shares, the same height.
            const QList<QWidget *> cells = tab->wideRow()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            // Only direct children were collected, so the widgets nested inside the two panels are
            // not counted as cells.
            QCOMPARE(cells.size(), 2);
            QCOMPARE(cells.at(0)->height(), cells.at(1)->height());
            // Shares of 4 to 5 mean that five times the first width equals four times the second.
            // The difference must stay below 160, which leaves room for rounding: 410 and 490 give
            // 2050 - 1960 = 90 and pass, while 420 and 480 give 2100 - 1920 = 180 and fail.
            QVERIFY(qAbs(cells.at(0)->width() * 5 - cells.at(1)->width() * 4) < 5 * 4 * 8);
        }
        test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-overview-%1").arg(width));
        if (tab->scroll() && test::snapshotsWanted()) {
            // The second picture shows the end of the page. It is taken only when snapshots are
            // wanted, and the events are processed first so that the scrolled content is in place
            // when the picture is made.
            tab->scroll()->verticalScrollBar()->setValue(tab->scroll()->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-overview-%1-end").arg(width));
        }
        // Every recent entry of the built history has a room: tappable, with the icon.
        const QList<dash::RecentTile *> tiles = tab->findChildren<dash::RecentTile *>();
        QVERIFY(!tiles.isEmpty());
        dash::RecentTile *first = tiles.first();
        QVERIFY(first->tappable() && first->trailing());
        QCOMPARE(first->cursor().shape(), Qt::PointingHandCursor);
        // On a phone the tile starts below the visible part of the page. It is scrolled into view
        // and the pending events are processed before the press, so the press lands on a tile in
        // its final place.
        tab->scroll()->ensureWidgetVisible(first);
        QCoreApplication::processEvents();
        dashClick(first);
        QVERIFY(test::waitUntil([&] { return m_router->location().startsWith(QLatin1String("/simulations/history/")); }));
        // Cutting off the prefix leaves the id, which must be one of the rooms the fixture
        // returned. Any of the twelve will do, since the order of the recent tiles is not what is
        // tested here.
        QVERIFY(m_rooms.contains(m_router->location().mid(QStringLiteral("/simulations/history/").size())));
    }

    // A tile without a room: no icon, no hand, taps ignored, its look still follows hover.
    void plainRecentTile()
    {
        QWidget host;
        RecentSimulation e;
        e.title = QStringLiteral("Treino");
        auto *tile = new dash::RecentTile(e, &host);
        host.resize(300, 80);
        tile->resize(300, 80);
        host.show();
        QVERIFY(!tile->tappable());
        QVERIFY(!tile->trailing());
        QVERIFY(tile->cursor().shape() != Qt::PointingHandCursor);
        // The enter and leave events are sent by hand, so the result does not depend on where the
        // real pointer happens to be or on whether the platform reports hover at all.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(tile, &enter);
        QVERIFY(tile->hovered());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(tile, &leave);
        QVERIFY(!tile->hovered());
    }

    // A new account: the empty page on each tab.
    void emptyAccount()
    {
        QVERIFY(!m_session.signUp(test::LocalSession::email("zeca")).isEmpty());
        SimulationHistoryScreen *s = open(QSize(1440, 900));
        QVERIFY(s);
        for (int i = 0; i < 3; ++i) {
            s->tabs()->setIndex(i);
            auto *tab = qobject_cast<DashTab *>(s->currentPage());
            QVERIFY(tab);
            // dashLoaded() would never turn true for this account, so the wait is for the empty
            // state itself.
            QVERIFY(test::waitUntil([&] { return tab->shows() == DashTab::Shows::empty; }));
            QVERIFY(qobject_cast<HistoryEmptyView *>(tab->body()));
            QCoreApplication::processEvents();
            test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-empty-tab%1").arg(i));
        }
    }

    // The export from the habit panel: written through the save dialog and read back.
    void exportWritesTheSheet()
    {
        SimulationHistoryScreen *s = open(QSize(1440, 900));
        dash::HabitPanel *habit = loadedHabit(s);
        QVERIFY(habit);
        test::ToastLog toasts(m_navigator.get());
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        dialog.answer = dir.filePath(QStringLiteral("planilha.xlsx"));
        // The seam puts the recording dialog in place of the system one for as long as it lives.
        // It is declared after the dialog, so it is destroyed first and the dialog is never in use
        // once it is gone.
        system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        dashClick(habit->exportButton());
        // The flag and the disabled button are checked straight after the press, with no wait in
        // between: the export must lock itself before it first gives control back to the event
        // loop, or a fast second press would get through.
        QVERIFY(habit->exporting());
        QVERIFY(!habit->exportButton()->isEnabled());
        // A second press while it runs starts nothing.
        dashClick(habit->exportButton());
        // The disabled button already swallows the press above. Calling the method directly goes
        // round the button and tests the panel's own guard, which has to hold when something other
        // than the button starts an export.
        QVERIFY(QMetaObject::invokeMethod(habit, [habit] { fireAndForget(habit->runExport(), "second export"); }));
        QVERIFY(test::waitUntil([&] { return !habit->exporting(); }, 10000));
        // One request, one dialog and one toast, although three starts were tried.
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_raw")), 1);
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(toasts.shown, QStringList{QStringLiteral("ok: ") + dash::HabitPanel::kSaved});
        const test::XlsxReadBack book = test::readXlsx(*dialog.answer);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheetName, u"Questoes");
        QCOMPARE(book.cell(QStringLiteral("A1")).value().text, u"Data");
        // 12 simulations of 5 questions, all answered.
        QVERIFY(book.cell(QStringLiteral("B61")).has_value());
        // Row 1 is the header, so 12 × 5 = 60 answers fill rows 2 to 61. B61 must hold something
        // and B62 must not: together they catch both a lost row and one too many.
        QVERIFY(!book.cell(QStringLiteral("B62")).has_value());
    }

    void exportOutcomes_data()
    {
        QTest::addColumn<QString>("served"); // "none", "failure" or "cancel"
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("no answered question") << "none" << QStringList{QStringLiteral("ok: ") + dash::HabitPanel::kNothing};
        // The student reads about the connection and not about the status 503 that the backend
        // returned.
        QTest::newRow("network failure") << "failure"
                                         << QStringList{QStringLiteral("erro: Sem conexão. Confere sua internet e tenta de novo.")};
        // Closing the dialog is a choice and not an error, so no toast appears, neither of success
        // nor of failure.
        QTest::newRow("dialog closed") << "cancel" << QStringList{};
    }
    void exportOutcomes()
    {
        QFETCH(QString, served);
        QFETCH(QStringList, toasts);
        SimulationHistoryScreen *s = open(QSize(1440, 900));
        dash::HabitPanel *habit = loadedHabit(s);
        QVERIFY(habit);
        if (served == QLatin1String("none"))
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/dash_wipe_answers"),
                                       Json{{"user_id", m_ana}})
                         .status,
                     200);
        // The failure is set up only now, with the overview already loaded. It is bound to the
        // path of the export's own procedure and to a single call, so it cannot be used up by some
        // other request.
        if (served == QLatin1String("failure"))
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                       Json{{"path", "/rest/v1/rpc/get_my_simulation_raw"}, {"count", 1}, {"status", 503}})
                         .status,
                     204);
        test::ToastLog log(m_navigator.get());
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        // Leaving the answer unset is how the recording dialog reports that it was closed without
        // a file.
        if (served != QLatin1String("cancel"))
            dialog.answer = dir.filePath(QStringLiteral("planilha.xlsx"));
        system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        dashClick(habit->exportButton());
        QVERIFY(test::waitUntil([&] { return !habit->exporting(); }, 10000));
        // A toast that arrives just after the export ends is let in before the comparison. For the
        // closed dialog this is what gives the empty list its meaning.
        QCoreApplication::processEvents();
        QCOMPARE(log.shown, toasts);
        // The button comes back after each of the three outcomes, so the student can try again
        // without reopening the page.
        QVERIFY(habit->exportButton()->isEnabled());
    }

    // The history screen closed while the export runs: no toast, nothing breaks.
    void exportAfterClose()
    {
        SimulationHistoryScreen *s = open(QSize(1440, 900));
        dash::HabitPanel *habit = loadedHabit(s);
        QVERIFY(habit);
        test::ToastLog log(m_navigator.get());
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        dialog.answer = dir.filePath(QStringLiteral("planilha.xlsx"));
        system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        // The guarded pointer turns null when the panel is destroyed. The raw pointer above would
        // dangle from that moment and must not be used after the pop.
        const QPointer<dash::HabitPanel> watched(habit);
        dashClick(habit->exportButton());
        // The page is popped right after the press, without letting events run, so the export is
        // still under way when its panel goes.
        m_router->pop();
        QVERIFY(test::waitUntil([&] { return !watched; }));
        // The file still appears although the panel is already gone: the export runs to its end
        // and must not touch the panel on the way. Waiting for the file also makes sure that the
        // moment for a toast has passed before the empty toast list is checked.
        QVERIFY(test::waitUntil([&] { return QFileInfo::exists(*dialog.answer); }, 10000));
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_my_simulation_raw")) == 1; }));
        QCoreApplication::processEvents();
        QCOMPARE(log.shown, QStringList());
    }

    // Each chip sends its window or source; the chosen one sends nothing.
    void contentChips_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("isWindow");
        QTest::addColumn<QString>("days");   // "null" or the number
        QTest::addColumn<QString>("source"); // "null" or the text
        QTest::newRow("30 dias") << "30 dias" << true << "30" << "null";
        QTest::newRow("1 ano") << "1 ano" << true << "365" << "null";
        // "Tudo" is the label of a chip in both groups, so the column isWindow decides which group
        // is searched.
        QTest::newRow("Tudo (janela)") << "Tudo" << true << "null" << "null";
        // The source rows keep the window that is chosen at the start, 3 months, which is sent as
        // 90 days.
        QTest::newRow("Olimpíadas") << "Olimpíadas" << false << "90" << "olympiad";
        QTest::newRow("ENEM") << "ENEM" << false << "90" << "enem";
    }
    void contentChips()
    {
        QFETCH(QString, chip);
        QFETCH(bool, isWindow);
        QFETCH(QString, days);
        QFETCH(QString, source);
        DashContentTab *tab = openContent(QSize(1440, 900));
        QVERIFY(tab);
        // Opening the tab has already sent one request. Clearing the log here makes the counts
        // below speak only of the chips.
        m_log->clear();
        // The chosen chip ("3 meses", "Tudo" as source) reloads nothing.
        dashClick(tab->filterBar()->windowChips().at(1));
        dashClick(tab->filterBar()->sourceChips().at(0));
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_analytics")), 0);
        // The chip is found by its label, so the test does not depend on its position within the
        // group.
        const QList<dash::FilterChip *> &chips = isWindow ? tab->filterBar()->windowChips() : tab->filterBar()->sourceChips();
        dash::FilterChip *target = nullptr;
        for (dash::FilterChip *c : chips)
            if (c->label() == chip)
                target = c;
        QVERIFY(target);
        dashClick(target);
        // The body loads while the filter bar stays, the new chip chosen.
        QCOMPARE(tab->shows(), DashTab::Shows::loading);
        QVERIFY(tab->filterBar()->isVisible());
        QVERIFY(target->selected());
        // The wait is for the end of loading and not for content, because a filter may match
        // nothing and lead to the empty page. The request is the same either way.
        QVERIFY(test::waitUntil([&] { return tab->shows() != DashTab::Shows::loading; }));
        const std::vector<Json> bodies = m_log->bodies(QStringLiteral("get_my_simulation_analytics"));
        QCOMPARE(int(bodies.size()), 1);
        const Json &b = bodies.front();
        // A missing key and an explicit null both read as "null" here, since the lookup falls back
        // to a null value.
        QCOMPARE(b.value("p_days", Json()).is_null() ? QStringLiteral("null") : QString::number(readInt(b, "p_days")), days);
        QCOMPARE(b.value("p_source", Json()).is_null() ? QStringLiteral("null") : readString(b, "p_source"), source);
    }

    // The panels of the built history: one question year only, so no years panel; the
    // two columns from exactly 1024.
    void contentPanels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 1023 and 1024 sit on either side of the point where the content splits into two columns.
        QTest::newRow("390") << 390 << 844;
        QTest::newRow("1023") << 1023 << 768;
        QTest::newRow("1024") << 1024 << 768;
        QTest::newRow("1440") << 1440 << 900;
    }
    void contentPanels()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        DashContentTab *tab = openContent(QSize(width, height));
        QVERIFY(tab);
        QCOMPARE(bool(tab->columns()), width >= 1024);
        QVERIFY(qobject_cast<StatsMetricStrip *>(tab->panels().at(0)));
        QVERIFY(!tab->findChildren<dash::DisciplinePanel *>().isEmpty());
        QVERIFY(!tab->findChildren<dash::DifficultyPanel *>().isEmpty());
        QVERIFY(!tab->findChildren<dash::TimePanel *>().isEmpty());
        QVERIFY(tab->findChildren<dash::YearPanel *>().isEmpty());
        test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-content-%1").arg(width));
        if (tab->scroll() && test::snapshotsWanted()) {
            // The page is long, so besides its top it is pictured at half the scroll range and at
            // the end.
            tab->scroll()->verticalScrollBar()->setValue(tab->scroll()->verticalScrollBar()->maximum() / 2);
            QCoreApplication::processEvents();
            test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-content-%1-mid").arg(width));
            tab->scroll()->verticalScrollBar()->setValue(tab->scroll()->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-content-%1-end").arg(width));
        }
    }

    // The weaknesses' practice button: no source for "Tudo", the toast and the room; a
    // failure reported by toast.
    void practice_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("room") << false;
        QTest::newRow("failure") << true;
    }
    void practice()
    {
        QFETCH(bool, fails);
        DashContentTab *tab = openContent(QSize(1440, 900));
        QVERIFY(tab);
        QVERIFY2(tab->practiceButton(), "the built history has weaknesses");
        test::ToastLog log(m_navigator.get());
        // Set up after the tab has loaded and for one call only, so just the press on the practice
        // button fails.
        if (fails)
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                       Json{{"path", "/rest/v1/rpc/create_practice_now"}, {"count", 1}, {"status", 503}})
                         .status,
                     204);
        tab->scroll()->ensureWidgetVisible(tab->practiceButton());
        QCoreApplication::processEvents();
        dashClick(tab->practiceButton());
        // Both outcomes end in a toast, which makes it the common sign that the request has been
        // answered.
        QVERIFY(test::waitUntil([&] { return !log.shown.isEmpty(); }, 10000));
        const std::vector<Json> bodies = m_log->bodies(QStringLiteral("create_practice_now"));
        QCOMPARE(int(bodies.size()), 1);
        // The chosen source is "Tudo", so the request must carry null, not the text "all".
        QVERIFY(bodies.front().value("p_source", Json()).is_null());
        if (fails) {
            QVERIFY2(log.shown.first().startsWith(QLatin1String("erro: ")), qPrintable(log.shown.first()));
            // After a failure the student stays on the history and can press again. The rest of
            // the test describes the new room and applies only to success.
            QVERIFY(m_router->location().startsWith(QLatin1String("/simulations/history")));
            return;
        }
        QVERIFY2(log.shown.first().startsWith(QLatin1String("ok: Treino montado em: ")), qPrintable(log.shown.first()));
        // The toast may come before the move to the room, so the new location is waited for and
        // not read at once.
        QVERIFY(test::waitUntil([&] { return m_router->location().startsWith(QLatin1String("/simulations/room/")); }));
    }

    // The rivals: a card per rival, the grid's columns by its own width, and the pushes.
    void rivals_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("390") << 390 << 844;
        QTest::newRow("1024") << 1024 << 768;
        QTest::newRow("1440") << 1440 << 900;
    }
    void rivals()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        SimulationHistoryScreen *s = open(QSize(width, height));
        QVERIFY(s);
        s->tabs()->setIndex(2);
        auto *tab = qobject_cast<DashRivalsTab *>(s->currentPage());
        QVERIFY(tab);
        QVERIFY(test::waitUntil([&] { return dashLoaded(tab); }));
        QCOMPARE(tab->cards().size(), 2);
        if (width >= 1024) {
            QVERIFY(tab->grid());
            // The number of columns follows the grid's own width, which can be smaller than the
            // window's. A window of 1024 may therefore still give one column, and the expected
            // value is worked out from the measured width.
            QCOMPARE(tab->grid()->columns(), tab->grid()->width() >= 900 ? 2 : 1);
            // Two per row side by side when the grid is 900 or more wide.
            if (tab->grid()->columns() == 2)
                QCOMPARE(tab->cards().at(0)->mapTo(tab->grid(), QPoint()).y(), tab->cards().at(1)->mapTo(tab->grid(), QPoint()).y());
            else
                QVERIFY(tab->cards().at(1)->mapTo(tab->grid(), QPoint()).y() > tab->cards().at(0)->mapTo(tab->grid(), QPoint()).y());
        }
        test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-rivals-%1").arg(width));
        if (tab->scroll() && test::snapshotsWanted()) {
            tab->scroll()->verticalScrollBar()->setValue(tab->scroll()->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            test::saveSnapshot(m_navigator.get(), QStringLiteral("dash-rivals-%1-end").arg(width));
        }
        // The card is picked by its accessible name, because the order of the two rivals is not
        // part of this test. The list holds guarded pointers, so each one is checked before it is
        // used.
        dash::RivalCard *bia = nullptr;
        for (const QPointer<dash::RivalCard> &c : tab->cards())
            if (c && c->accessibleName() == QLatin1String("Bia & Cia"))
                bia = c;
        QVERIFY(bia);
        QVERIFY(bia->timeline());
        // The duel: the configuration with the rival's id and whole name.
        tab->scroll()->ensureWidgetVisible(bia->duelButton());
        QCoreApplication::processEvents();
        dashClick(bia->duelButton());
        QVERIFY(test::waitUntil([&] { return m_router->location().startsWith(QLatin1String("/simulations/config")); }));
        ParsedLocation parts;
        // The location is parsed as the configuration screen would receive it. The name contains
        // "&", so a plain text search could pass even if the query had been split in the wrong
        // place.
        QVERIFY(parseLocation(m_router->location(), parts));
        const QHash<QString, QString> q = parseQuery(parts.query);
        QCOMPARE(q.value(QStringLiteral("rival")), m_bia);
        QCOMPARE(q.value(QStringLiteral("rival_name")), u"Bia & Cia");
        QCOMPARE(q.value(QStringLiteral("mode")), u"duel");
        m_router->pop();
        // The card and the tab are used again below, so the test goes on only when the location is
        // exactly the history again. The screen has to survive beneath the pushed page for these
        // pointers to stay good.
        QVERIFY(test::waitUntil([&] { return m_router->location() == QLatin1String("/simulations/history"); }));
        // A meeting chip opens that simulation.
        dash::MatchChip *chip = bia->findChild<dash::MatchChip *>();
        QVERIFY(chip);
        tab->scroll()->ensureWidgetVisible(chip);
        QCoreApplication::processEvents();
        dashClick(chip);
        QVERIFY(test::waitUntil([&] { return m_router->location().startsWith(QLatin1String("/simulations/history/")); }));
    }

    // No request and no rebuild when the tabs switch.
    void tabsKeepTheirState()
    {
        SimulationHistoryScreen *s = open(QSize(1440, 900));
        auto *overview = qobject_cast<DashOverviewTab *>(s->currentPage());
        QVERIFY(test::waitUntil([&] { return dashLoaded(overview); }));
        s->tabs()->setIndex(1);
        auto *content = qobject_cast<DashContentTab *>(s->currentPage());
        QVERIFY(test::waitUntil([&] { return dashLoaded(content); }));
        s->tabs()->setIndex(2);
        auto *rivals = qobject_cast<DashRivalsTab *>(s->currentPage());
        QVERIFY(test::waitUntil([&] { return dashLoaded(rivals); }));
        // The number of builds of each tab once all three have loaded. Comparing them later
        // reveals a rebuild that leaves the same content on the page and so could not be seen
        // otherwise.
        const int builds[] = {overview->builds(), content->builds(), rivals->builds()};
        m_log->clear();
        // Each tab is visited once and the first one twice, so coming back to a tab that was left
        // earlier is covered too.
        for (int i : {0, 1, 2, 0}) {
            s->tabs()->setIndex(i);
            QCoreApplication::processEvents();
        }
        // The tabs' own loads only: a slow run may still see an avatar lookup of the rivals
        // arrive here.
        for (const char *procedure : {"get_individual_simulation_stats", "get_my_simulation_analytics", "get_my_simulation_rivals"})
            QCOMPARE(m_log->count(QLatin1String(procedure)), 0);
        QCOMPARE(overview->builds(), builds[0]);
        QCOMPARE(content->builds(), builds[1]);
        QCOMPARE(rivals->builds(), builds[2]);
        // A pull forces each tab's own load, past the cache.
        for (DashTab *tab : std::initializer_list<DashTab *>{overview, content, rivals}) {
            // Each pull belongs to its own tab, and refresh() also works on the two tabs that are
            // hidden at this moment.
            QVERIFY(tab->pull());
            tab->pull()->refresh();
        }
        // One request per procedure shows that the pull went to the backend; a tab served from the
        // cache would leave its count at 0 and let the wait run out.
        QVERIFY(test::waitUntil([&] {
            return m_log->count(QStringLiteral("get_individual_simulation_stats")) == 1
                && m_log->count(QStringLiteral("get_my_simulation_analytics")) == 1
                && m_log->count(QStringLiteral("get_my_simulation_rivals")) == 1;
        }));
        QVERIFY(test::waitUntil([&] { return dashLoaded(overview) && dashLoaded(content) && dashLoaded(rivals); }));
    }

    // The card grid: two per row from exactly 900 of its own width.
    void rivalGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void rivalGrid()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QWidget host;
        auto *a = new QWidget;
        auto *b = new QWidget;
        a->setMinimumHeight(100);
        b->setMinimumHeight(100);
        auto *grid = new dash::RivalGrid({a, b}, &host);
        // The height is taken from the grid's own answer for this width, so the cards are laid out
        // at the size the grid asks for and not squeezed into a guessed one.
        grid->resize(width, grid->heightForWidth(width));
        host.show();
        QCoreApplication::processEvents();
        QCOMPARE(a->y() == b->y(), sideBySide);
        // Two cards of at least 100 each stay within 200 when they share a row. Stacked, they need
        // 200 and the gap between them, so the height goes over. This ties the height calculation
        // to the same edge as the layout.
        QCOMPARE(grid->heightForWidth(width) > 200, !sideBySide);
    }

private:
    // Opens the history screen as a student would reach it, by a push from the start page, so that
    // popping it leaves a page underneath. Returns null if the window is never exposed or the
    // screen is not found; the callers check for that.
    SimulationHistoryScreen *open(QSize size)
    {
        m_router = std::make_unique<Router>(RouterConfig{.routes = dashRoutes(), .initialLocation = "/"});
        m_navigator = std::make_unique<Navigator>(m_router.get());
        m_navigator->resize(size);
        m_navigator->show();
        if (!QTest::qWaitForWindowExposed(m_navigator.get()))
            return nullptr;
        // The router is handed over as a parameter instead of being captured. The lambda object is
        // gone at the end of this statement, while the coroutine may still be suspended; its
        // parameters live in its own frame, but captures would not.
        fireAndForget([](Router *r) -> QCoro::Task<> { (void)co_await r->push(QStringLiteral("/simulations/history")); }(m_router.get()),
                      "test push");
        SimulationHistoryScreen *s = nullptr;
        (void)test::waitUntil([&] {
            s = m_navigator->findChild<SimulationHistoryScreen *>();
            // The page is pushed asynchronously, so the screen is looked up again on each turn. It
            // counts as ready only when its current page is visible too, since the tests press
            // widgets inside that page.
            return s && s->isVisible() && s->currentPage() && s->currentPage()->isVisible();
        });
        return s;
    }
    // Accepts the null that open() may return and passes it on, so a test needs only one check.
    // The panel is part of the overview, which is the page shown first, and it is looked up only
    // after the tab has loaded its content.
    dash::HabitPanel *loadedHabit(SimulationHistoryScreen *s)
    {
        if (!s)
            return nullptr;
        auto *tab = qobject_cast<DashOverviewTab *>(s->currentPage());
        if (!test::waitUntil([&] { return dashLoaded(tab); }))
            return nullptr;
        return tab->findChild<dash::HabitPanel *>();
    }
    DashContentTab *openContent(QSize size)
    {
        SimulationHistoryScreen *s = open(size);
        if (!s)
            return nullptr;
        // The tab is selected before currentPage() is read, because that call returns the page of
        // whichever tab is selected. Only the page that comes back now can be cast to the content
        // tab.
        s->tabs()->setIndex(1);
        auto *tab = qobject_cast<DashContentTab *>(s->currentPage());
        if (!test::waitUntil([&] { return dashLoaded(tab); }))
            return nullptr;
        return tab;
    }

    // Members are destroyed in reverse order, so the navigator goes before the router and the log
    // before the session. That is the same order cleanup() follows; keep it when adding members
    // that depend on one another.
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Navigator> m_navigator;
    QString m_ana;
    QString m_bia;
    QString m_caio;
    QStringList m_rooms;
};

KELVRA_TEST_CLASS(TestDashboardTabs)
#include "tst_dashboard_tabs.moc"
