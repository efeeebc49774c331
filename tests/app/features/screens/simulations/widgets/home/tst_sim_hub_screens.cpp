// The hub's second-part blocks on the real controller and the local backend in process:
// the ranking sheet at the 700 px boundary, its own-row rules, a failure and a sheet
// closed before its answer; three invite cards at most and a dismissal that is gone at
// once and told to the server; the desktop history panel ("Mostrar mais (n)", its
// spinner, the empty panel) and the weekly start that lands in the room.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/screens/simulations_desktop_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/home/sim_invite_card.h"
#include "features/screens/simulations/widgets/home/sim_link_button.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/home/sim_weekly_section.h"
#include "features/screens/simulations/widgets/weekly/weekly_ranking_sheet.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "platform/async/async.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/simulation_history_fixture.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace kelvra;

namespace {

// Loads the statistics in the shape the hub controller's options take: a shared pointer to a
// constant value, null when the service returns nothing. The force flag goes through unchanged.
// openHub passes this function's address as the controller's source of statistics.
QCoro::Task<std::shared_ptr<const IndividualStats>> screensStats(bool force)
{
    std::optional<IndividualStats> stats = co_await SimulationHistoryService::instance().getIndividualStats(force);
    if (!stats)
        co_return std::shared_ptr<const IndividualStats>{};
    co_return std::make_shared<const IndividualStats>(std::move(*stats));
}

// %1 takes further rows and must be empty or begin with a comma; %2 takes a JSON value, "null"
// included. The 7 participants differ from the 4 that openRanking gives the challenge, so a
// summary shows which source it used. Pedro has no user id and an outsized time on purpose: his
// row has to appear without avatar and time.
const char kScreensRankingBase[] = R"({"success": true, "participants": 7, "rows": [
 {"rank": 1, "user_id": "u-1", "name": "Larissa", "score_pct": 90, "time_spent": 125},
 {"rank": 2, "name": "Pedro", "score_pct": 80, "time_spent": 999999}%1], "me": %2})";

// Builds a reply with n invites numbered from 0: room "r-0" with code "COD0AA", room "r-1" with
// "COD1AA" and so on. One arg call fills every %1 in a row, so id, code and name carry the same
// number.
QString screensInvites(int n)
{
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral(R"({"room_id": "r-%1", "code": "COD%1AA", "from_name": "Amiga %1", "question_count": 5,
                                 "duration_seconds": 600, "members_count": 1, "max_members": 4})")
                    .arg(i);
    return QStringLiteral(R"({"success": true, "invites": [%1]})").arg(rows.join(u','));
}

// Finds a descendant by its accessible name; root itself isn't looked at. Hidden widgets are
// passed over, since a block may exist in the tree without being on screen. Returns null if none
// matches, so callers can poll it with QTRY_VERIFY.
QWidget *screensNamed(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// Each test gets a fresh backend session and user from init(). A test first prepares the backend
// through its control routes (a canned reply, a failure, a delay, a history), then opens a bare
// page or the whole hub, because opening is what sends the requests. After that it watches
// widgets, the controller and the request log, waiting with QTRY where an answer has to come in.
class TestSimHubScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(test::buildDataPath());
        // The setting is static, so it holds for the whole class and is put back in
        // cleanupTestCase; otherwise it would stay on for whatever runs later in the same process.
        AppMotion::setReduced(true);
    }
    void cleanupTestCase() { AppMotion::setReduced(false); }

    void init()
    {
        // Everything below needs the running backend: the history control and the request log
        // attach to it and the sign-up talks to it. If a check fails here, Qt Test doesn't run the
        // test function.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // These services and caches are process-wide and outlive a session. Without the resets, a
        // list or a weekly challenge loaded by one test could show up in the next one, under
        // another user.
        OlympiadsService::instance().resetForTests();
        SimulationListCache::instance().clearMemory();
        SimulationStatsCache::instance().clearMemory();
        SimulationsHomeController::clearWeeklyMemo();
        SimulationClock::reset();
        test::addSimulationHistoryControl(m_session.backend());
        // Returns the new user's id, which buildHistory later sends to say whose history to fill.
        // An empty value means that the sign-up failed.
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_ana.isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
        // Two tests end by reading the router's location after the hub has pushed a route; this
        // makes the location report pushed routes too. cleanup() turns it off again because the
        // setting is static.
        Router::setLocationFollowsPushes(true);
    }
    void cleanup()
    {
        Router::setLocationFollowsPushes(false);
        AppMessage::dismissAll();
        // The order matters: the navigator holds a plain pointer to the router, so it goes first.
        // The log was built on the session's backend and goes before the session stops.
        m_navigator.reset();
        m_router.reset();
        m_log.reset();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // A window 700 wide opens the dialog, 699 the bottom sheet; one request either way.
    void rankingFrameFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        // The two widths on either side of the boundary: 700 already counts as wide.
        QTest::newRow("699") << 699 << false;
        QTest::newRow("700") << 700 << true;
    }
    void rankingFrameFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        QWidget *page = openPage(QSize(width, 800));
        QVERIFY(page);
        // The reply has to be in place before the sheet opens, since the sheet asks for the
        // ranking as soon as it is shown. With the extra row the answer has three rows and no
        // separate "me", hence three tiles below.
        QVERIFY(replyRanking(QStringLiteral(R"(, {"rank": 3, "user_id": "me", "name": "Ana", "score_pct": 50, "time_spent": 300, "is_me": true})"),
                             QStringLiteral("null")));
        WeeklyRankingSheet *sheet = openRanking(page);
        QVERIFY(sheet);
        QCOMPARE(sheet->asDialog(), dialog);
        // Checks the frame that was really built as well as the sheet's own flag: a DesktopDialog
        // must exist in the window in the wide case and must not in the narrow one.
        QCOMPARE(page->window()->findChild<DesktopDialog *>() != nullptr, dialog);
        QTRY_VERIFY(!sheet->loading());
        QCOMPARE(m_log->count(QStringLiteral("get_weekly_challenge_ranking")), 1);
        QCOMPARE(sheet->tiles().size(), 3);
    }

    // Own-row rules: the rows' own line stands where it is; a "me" outside the rows
    // follows a divider, as "Você (você)" without avatar; a failure reads as empty with
    // the challenge's count; a loaded ranking without "participants" counts 0.
    void rankingOwnRowRules_data()
    {
        QTest::addColumn<QString>("extraRow");
        QTest::addColumn<QString>("me");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("divider");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("count");
        const QString mine = QStringLiteral(R"(, {"rank": 3, "user_id": "me", "name": "Ana", "score_pct": 50, "time_spent": 300, "is_me": true})");
        const QString meRow = QStringLiteral(R"({"rank": 9, "score_pct": 40, "time_spent": 500})");
        // The answer carries both an own row at rank 3 and a "me" at rank 9. The one in the rows
        // wins: three tiles, no divider, and rank 9 doesn't appear.
        QTest::newRow("own row in the rows") << mine << meRow << false << 3 << false << "3º Ana (você)" << "7";
        // No row is marked as the user's, so "me" becomes a third tile below the divider. It
        // brings no name, which is why the text falls back to "Você".
        QTest::newRow("own row from me") << QString() << meRow << false << 3 << true << "9º Você (você)" << "7";
        QTest::newRow("no own row") << QString() << "null" << false << 2 << false << "2º Pedro" << "7";
        // The call fails once with status 500. The sheet shows no tiles, and the count stays at
        // the 4 of the challenge because no answer replaced it.
        QTest::newRow("failure") << QString() << "null" << true << 0 << false << QString() << "4";
    }
    void rankingOwnRowRules()
    {
        QFETCH(QString, extraRow);
        QFETCH(QString, me);
        QFETCH(bool, fail);
        QFETCH(int, tiles);
        QFETCH(bool, divider);
        QFETCH(QString, lastName);
        QFETCH(QString, count);
        QWidget *page = openPage(QSize(390, 844));
        QVERIFY(page);
        if (fail)
            QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_weekly_challenge_ranking"), 1, 500));
        else
            QVERIFY(replyRanking(extraRow, me));
        WeeklyRankingSheet *sheet = openRanking(page);
        QVERIFY(sheet);
        // While loading, the challenge's count.
        QVERIFY(sheet->summary().endsWith(QStringLiteral(" 4 participantes.")));
        QTRY_VERIFY(!sheet->loading());
        const QList<QWidget *> shown = sheet->tiles();
        QCOMPARE(shown.size(), tiles);
        QCOMPARE(sheet->showsOwnRowAfterDivider(), divider);
        // The space before the number is part of the check: without it a summary ending in "17
        // participantes." would pass for 7.
        QVERIFY(sheet->summary().endsWith(QLatin1Char(' ') + count + QStringLiteral(" participantes.")));
        // The checks further down read the first two tiles and the last one, so the case without
        // tiles has to end here.
        if (tiles == 0) {
            QTRY_VERIFY(screensNamed(sheet, QString::fromUtf8(WeeklyRankingSheet::kEmptyText)));
            return;
        }
        std::sort(const_cast<QList<QWidget *> &>(shown).begin(), const_cast<QList<QWidget *> &>(shown).end(),
                  [](QWidget *a, QWidget *b) { return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y(); });
        // The tile lowest on the sheet. With a divider it is the user's own "9º Você (você)";
        // without one it is the last row of the answer.
        QCOMPARE(shown.last()->accessibleName(), lastName);
        // Avatars only for rows with a user id; no time text from 999 999 seconds.
        QCOMPARE(shown.at(0)->findChild<QWidget *>(QStringLiteral("avatar")) != nullptr, true);
        QCOMPARE(shown.at(1)->findChild<QWidget *>(QStringLiteral("avatar")), nullptr);
        QCOMPARE(shown.at(1)->findChild<QWidget *>(QStringLiteral("time")), nullptr);
        QVERIFY(shown.at(0)->findChild<QWidget *>(QStringLiteral("time")));
        // The "me" object has no user id, so the rule for avatars applies to the user's own line
        // as well.
        if (divider)
            QCOMPARE(shown.last()->findChild<QWidget *>(QStringLiteral("avatar")), nullptr);
    }

    // The counterpart of the failure case: here the call succeeds but leaves "participants" out,
    // so the challenge's 4 must give way to 0 instead of staying.
    void rankingWithoutParticipantsCountsZero()
    {
        QWidget *page = openPage(QSize(390, 844));
        QVERIFY(page);
        QVERIFY(replyNext(QStringLiteral("/rest/v1/rpc/get_weekly_challenge_ranking"), QStringLiteral(R"({"success": true, "rows": []})")));
        WeeklyRankingSheet *sheet = openRanking(page);
        QVERIFY(sheet);
        QTRY_VERIFY(!sheet->loading());
        QVERIFY(sheet->summary().endsWith(QStringLiteral(" 0 participantes.")));
        // The empty state a layout takes while the sheet is shown appears one event later.
        QTRY_VERIFY(screensNamed(sheet, QString::fromUtf8(WeeklyRankingSheet::kEmptyText)));
    }

    // A sheet closed while its request is on the way drops the answer.
    void rankingClosedBeforeItsAnswer()
    {
        QWidget *page = openPage(QSize(390, 844));
        QVERIFY(page);
        // The delay of 200 ms keeps the request open, so the sheet is still loading when it is
        // closed a few lines below.
        QVERIFY(setLatency(QStringLiteral("/rest/v1/rpc/get_weekly_challenge_ranking"), 200));
        // A QPointer turns null when the sheet is destroyed. That lets the test wait for the real
        // deletion and not just for the sheet to be hidden.
        QPointer<WeeklyRankingSheet> sheet = openRanking(page);
        QVERIFY(sheet);
        QVERIFY(sheet->loading());
        ui::ModalRoute::of(sheet)->close({}, ui::Animated::No);
        QTRY_VERIFY(!sheet);
        // The answer is served and reaches the client after the sheet is gone.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_weekly_challenge_ranking")), 1);
        // Waiting for a second ranking request keeps the event loop running while the first answer
        // comes in; if that answer still touched the closed sheet, it would happen here. The count
        // of 2 shows that this call sent a request of its own.
        KELVRA_AWAIT(again, SimulationService::instance().getWeeklyRanking(QStringLiteral("olympiad")));
        QCOMPARE(m_log->count(QStringLiteral("get_weekly_challenge_ranking")), 2);
        QVERIFY(page->isVisible());
    }

    // Four invites show three cards; a dismissal takes its card away at once and sends
    // "dismiss_room_invite" for that room.
    void invitesThreeAtMostAndDismissal_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 390;
        QTest::newRow("desktop") << 1440;
    }
    void invitesThreeAtMostAndDismissal()
    {
        QFETCH(int, width);
        // Set before the hub opens, because the hub asks for its invites while loading.
        QVERIFY(replyNext(QStringLiteral("/rest/v1/rpc/get_my_room_invites"), screensInvites(4)));
        SimulationsScreen *hub = openHub(QSize(width, 900));
        QVERIFY(hub);
        // The controller keeps four invites and the screen shows three cards. The limit is one of
        // display, which is why the fourth can move up once a card is dismissed.
        QTRY_COMPARE(hub->controller()->invites().size(), 4);
        QTRY_COMPARE(visibleInvites(hub).size(), 3);
        SimInviteCard *first = visibleInvites(hub).first();
        QCOMPARE(first->invite().roomId, QStringLiteral("r-0"));
        // The next check has no QTRY on purpose: the controller must drop the invite within the
        // click itself, not when the server answers.
        QTest::mouseClick(first->dismissButton(), Qt::LeftButton);
        // Gone at once, before any reply.
        QCOMPARE(hub->controller()->invites().size(), 3);
        // Lets the hub lay out its cards again. After that the cards are looked up anew, since the
        // pointer to the first one may no longer be valid.
        QCoreApplication::processEvents();
        QStringList rooms;
        for (SimInviteCard *card : visibleInvites(hub))
            rooms << card->invite().roomId;
        QCOMPARE(rooms, (QStringList{"r-1", "r-2", "r-3"}));
        // The request leaves asynchronously, so its arrival is waited for. Its body must name
        // "r-0", the room whose card was clicked.
        QTRY_COMPARE(m_log->count(QStringLiteral("dismiss_room_invite")), 1);
        QVERIFY(m_log->to(QStringLiteral("dismiss_room_invite")).front().body.contains("r-0"));
        // "Ver sala" pushes the join route of the code.
        QTest::mouseClick(visibleInvites(hub).first()->openButton(), Qt::LeftButton);
        QTRY_COMPARE(m_router->location(), QStringLiteral("/simulations/join/COD1AA"));
    }

    // 26 finished, 20 held: "Mostrar mais (6)"; while the page comes a spinner stands in
    // its place (no second press); once all are held the link is gone.
    void desktopShowMore()
    {
        // The history must exist before the hub opens, as the hub loads its first page right away:
        // 20 of the 26 rows, which leaves 6 for the link's number.
        QVERIFY(buildHistory(26));
        SimulationsScreen *hub = openHub(QSize(1440, 900));
        QVERIFY(hub);
        QTRY_VERIFY(hub->desktopBody() && hub->desktopBody()->rows().size() == 20);
        SimulationsDesktopScreen *body = hub->desktopBody();
        QVERIFY(body->moreLink());
        QCOMPARE(body->moreLink()->label(), QStringLiteral("Mostrar mais (6)"));
        // The header links to the dashboard.
        QVERIFY(screensNamed(body, QStringLiteral("Ver análise geral")) || body->findChildren<SimLinkButton *>().size() >= 2);
        // Holds the next page back for 150 ms. Without the delay the rows could arrive before the
        // spinner is looked at.
        QVERIFY(setLatency(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 150));
        // Opening the hub has already asked for the list, so the check below compares with this
        // count: one press must add exactly one request.
        const int lists = m_log->count(QStringLiteral("get_user_simulations"));
        QTest::mouseClick(body->moreLink(), Qt::LeftButton);
        QVERIFY(body->showsMoreSpinner());
        QVERIFY(!body->moreLink());
        QTRY_COMPARE(body->rows().size(), 26);
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), lists + 1);
        QVERIFY(!body->moreLink());
        QVERIFY(!body->showsMoreSpinner());
        // The evolution panel shows the last ten.
        QVERIFY(body->evolutionPanel() && body->evolutionPanel()->bars());
        // Ten points although 26 rows are held: the panel limits what it draws by itself and
        // doesn't grow with the list.
        QCOMPARE(body->evolutionPanel()->bars()->points().size(), 10);
    }

    void desktopEmptyHistory()
    {
        SimulationsScreen *hub = openHub(QSize(1440, 900));
        QVERIFY(hub);
        // A new user has no history. Waiting until loading has ended matters for the checks that
        // something is absent: before that, a missing link could just mean that the data hadn't
        // come yet.
        QTRY_VERIFY(hub->desktopBody() && !hub->controller()->loading());
        QTRY_VERIFY(screensNamed(hub->desktopBody(), QStringLiteral("Fazer o primeiro")));
        // With nothing finished there is nothing to analyse, so the dashboard link must be
        // missing. The loop looks at every link button in the body, whether it is visible or not.
        for (SimLinkButton *link : hub->desktopBody()->findChildren<SimLinkButton *>())
            QVERIFY(link->label() != QStringLiteral("Ver análise geral"));
        QVERIFY(!hub->desktopBody()->moreLink());
        QTRY_VERIFY(hub->desktopBody()->evolutionPanel() && hub->desktopBody()->evolutionPanel()->showsEmpty());
    }

    // The weekly card's start, on the real backend: the room of the week's challenge.
    void weeklyStartLandsInTheRoom()
    {
        SimulationsScreen *hub = openHub(QSize(1440, 900));
        QVERIFY(hub);
        // Null until the weekly answer is in. An answer with an empty challenge list is valid and
        // depends on the question bank, so that case skips the test and doesn't fail it.
        QTRY_VERIFY(hub->controller()->weekly());
        if (hub->controller()->weekly()->challenges.isEmpty())
            QSKIP("the test bank cannot fill a weekly challenge");
        // Everything in first: a block arriving after the scroll moves the card from under
        // the click.
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->loading() && hub->controller()->stats(); }));
        // Assigned inside the condition because the card may not be on screen at the first try;
        // the lookup is repeated until it finds one.
        SimWeeklyCard *card = nullptr;
        QTRY_VERIFY((card = visibleWeeklyCard(hub)) != nullptr);
        QCOMPARE(card->state().label, QStringLiteral("Fazer o desafio"));
        // Another block's answer makes the hub again (invites come last): the weekly card
        // on screen stays the same card, so a click aimed at it lands.
        const QPointer<SimWeeklyCard> held(card);
        Q_EMIT hub->controller()->changed();
        QVERIFY(held && held->isVisible());
        QCOMPARE(visibleWeeklyCard(hub), held.data());
        // The weekly card can lie below the visible part of a 900 px high window. The scroll
        // brings its button into view, and the events that follow let the new position take effect
        // before the click.
        hub->desktopBody()->scrollArea()->ensureWidgetVisible(card->cta());
        QCoreApplication::processEvents();
        // What those events brought may have made the section again: the card on screen now.
        QTRY_VERIFY((card = visibleWeeklyCard(hub)) != nullptr);
        QTest::mouseClick(card->cta(), Qt::LeftButton);
        QTRY_COMPARE(m_log->count(QStringLiteral("start_weekly_challenge")), 1);
        QTRY_VERIFY2(m_router->location().startsWith(QStringLiteral("/simulations/room/")), qPrintable(m_router->location()));
        // Checked again after the room has opened: the way there must not have sent a second
        // start.
        QCOMPARE(m_log->count(QStringLiteral("start_weekly_challenge")), 1);
    }

private:
    // Returns the invite cards on screen from top to bottom. findChildren follows the object tree,
    // which needn't match the layout, so the cards are sorted by their height in the window;
    // mapping to the window keeps cards with different parents comparable.
    QList<SimInviteCard *> visibleInvites(QWidget *root)
    {
        QList<SimInviteCard *> out;
        for (SimInviteCard *c : root->findChildren<SimInviteCard *>())
            if (c->isVisible())
                out << c;
        std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y(); });
        return out;
    }
    // Picks the first visible weekly card that isn't the ENEM one. It can be null for a moment
    // while the section is made again, so callers repeat the lookup instead of keeping a result
    // across events.
    SimWeeklyCard *visibleWeeklyCard(QWidget *root)
    {
        for (SimWeeklyCard *c : root->findChildren<SimWeeklyCard *>())
            if (c->isVisible() && !c->challenge().isEnem())
                return c;
        return nullptr;
    }
    // Opens the sheet for a challenge that has just its participant count set. The 4 is what the
    // sheet shows while loading and after a failure, so tests compare their summaries with it.
    WeeklyRankingSheet *openRanking(QWidget *page)
    {
        WeeklyChallenge challenge;
        challenge.participants = 4;
        // The task returned by show() isn't awaited here, as the caller needs the sheet while it
        // is open. It runs on by itself and the sheet is found by polling.
        fireAndForget(WeeklyRankingSheet::show(page, challenge), "test ranking");
        // Stays null if the sheet never appears within the wait, which is why the wait's own
        // result can be ignored; callers check the pointer.
        WeeklyRankingSheet *sheet = nullptr;
        (void)test::waitUntil([&sheet, page] { return (sheet = page->window()->findChild<WeeklyRankingSheet *>()) != nullptr; });
        return sheet;
    }
    // The widget under test sits at "/". The other routes build plain labels, so a push has
    // somewhere to land without loading another real screen, and the tests can tell from the
    // location where they ended up.
    std::vector<Route> routes(std::function<QWidget *()> home)
    {
        const auto label = [](const char *prefix) {
            // The prefix is captured as a pointer. That holds because the callers pass string
            // literals, which live as long as the program.
            return [prefix](const RouteState &s) -> QWidget * {
                auto *l = new QLabel(QString::fromLatin1(prefix) + s.pathParameter(QStringLiteral("roomId")));
                l->setAccessibleName(l->text());
                return l;
            };
        };
        return {Route{.path = QStringLiteral("/"), .builder = [home](const RouteState &) { return home(); }},
                Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label("sala ")},
                Route{.path = QStringLiteral("/simulations/join/:code"), .builder = label("convite ")},
                Route{.path = QStringLiteral("/simulations/history"), .builder = label("painel"),
                      .routes = {Route{.path = QStringLiteral(":roomId"), .builder = label("histórico ")}}},
                Route{.path = QStringLiteral("/simulations/config"), .builder = label("config")}};
    }
    QWidget *openPage(QSize size)
    {
        QWidget *page = nullptr;
        m_router = std::make_unique<Router>(RouterConfig{.routes = routes([&page] {
                                                             page = new QWidget;
                                                             return page;
                                                         }),
                                                         .initialLocation = "/"});
        // A function is passed instead of the pointer because the page may not exist yet: it is
        // set when the route's builder runs, and show() asks again until it is there.
        return show(size, [&page] { return page; });
    }
    SimulationsScreen *openHub(QSize size)
    {
        SimulationsScreen *hub = nullptr;
        m_router = std::make_unique<Router>(RouterConfig{.routes = routes([&hub] {
                                                             SimulationsHomeController::Options o;
                                                             // Replaces the controller's source of statistics
                                                             // with the loader at the top, which asks the history
                                                             // service on the local backend.
                                                             o.stats = &screensStats;
                                                             hub = new SimulationsScreen(std::move(o));
                                                             return hub;
                                                         }),
                                                         .initialLocation = "/"});
        return qobject_cast<SimulationsScreen *>(show(size, [&hub]() -> QWidget * { return hub; }));
    }
    // Puts the router's page in a real window and waits until it is visible. Returns null if the
    // window isn't exposed or no page was built, so each caller has to check the result before
    // using it.
    QWidget *show(QSize size, const std::function<QWidget *()> &page)
    {
        m_navigator = std::make_unique<Navigator>(m_router.get());
        // Sized before it is shown, so the first layout already has the test's width and the hub
        // or the sheet picks the phone or desktop form from it.
        m_navigator->resize(size);
        m_navigator->show();
        if (!QTest::qWaitForWindowExposed(m_navigator.get()))
            return nullptr;
        (void)test::waitUntil([&page] { return page() && page()->isVisible(); });
        return page();
    }
    // Asks the backend to fill the signed-in user's history with the given number of simulations.
    // This control answers 200 on success, while the ones below answer 204.
    bool buildHistory(int simulations)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_history"),
                                 Json{{"user_id", m_ana}, {"simulations", simulations}, {"questions", 5}, {"bank_size", 5},
                                      {"shared_every", 0}})
                   .status
            == 200;
    }
    bool setLatency(const QString &path, int ms)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", ms}, {"path", path}})
                   .status
            == 204;
    }
    // Makes the next count calls to a path answer with the given status. The path must be the full
    // one, with "/rest/v1/rpc/" in front, whereas the request log is asked by the bare function
    // name.
    bool failNext(const QString &path, int count, int status)
    {
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                 Json{{"path", path}, {"count", count}, {"status", status}})
                   .status
            == 204;
    }
    // Uses the same control as failNext, but with status 200 and a body, so the next call to the
    // path gets a canned success. It applies once; later calls aren't covered by it.
    bool replyNext(const QString &path, const QString &body)
    {
        Json control = Json::object();
        control["path"] = path;
        control["count"] = 1;
        control["status"] = 200;
        // Parsed first so that the body travels as a JSON value and not as quoted text. The text
        // passed in must be valid JSON, since the result is taken without a check.
        control["body"] = parseJson(body.toUtf8()).value();
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), control).status == 204;
    }
    bool replyRanking(const QString &extraRow, const QString &me)
    {
        // Both texts go in with one arg call, which fills the two places in a single pass. With
        // two calls in a row, a percent sign and digit in the first text could be taken for a
        // place to fill.
        return replyNext(QStringLiteral("/rest/v1/rpc/get_weekly_challenge_ranking"),
                         QString::fromUtf8(kScreensRankingBase).arg(extraRow, me));
    }

    // Declared first and so destroyed last: the log, the router and the navigator below go before
    // the session, the same order that cleanup() follows.
    test::LocalSession m_session;
    QString m_ana;
    std::unique_ptr<test::RequestLog> m_log;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Navigator> m_navigator;
};

KELVRA_TEST_CLASS(TestSimHubScreens)
#include "tst_sim_hub_screens.moc"
