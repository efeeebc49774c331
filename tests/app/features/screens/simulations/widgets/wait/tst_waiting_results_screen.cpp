// The waiting-for-results screen: both layouts' texts and panels for each situation
// (solo, counts, time left, members still answering, overdue, checking), across 1024 px;
// every way back going to "/simulations" or "/hoje" without popping; and a three-member
// room on the local backend, where the first to hand in waits and moves on, once and
// marked for the results screen, when the last hands in: over the live channel, and over
// the poll with the channel dropped through the backend's test controls.

#include "core/widgets/custom_app_bar.h"
#include "core/app/app_paths.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/wait/waiting_results_layout.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "app/features/screens/simulations/room_peers.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "waiting_source_fake.h"

#include <QLabel>
#include <QTimeZone>
#include <QtTest>

using namespace kelvra;
using test::RoomPeer;

namespace {

// A window with a router: the waiting screen on its path (over the given source, or the
// simulation service), and its destinations as labels; every location and the results'
// marker are kept.
class WaitingRouter {
public:
    // The router starts at an empty location, so no page is built here. open() sizes the window
    // first and only then navigates, which builds the waiting screen at the width under test.
    explicit WaitingRouter(std::shared_ptr<WaitingResultsSource> source = {}, TimerSource *timers = nullptr)
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations"), .builder = label},
            Route{.path = QStringLiteral("/hoje"), .builder = label},
            Route{.path = QStringLiteral("/simulations/results/:roomId"),
                  .builder = [this](const RouteState &s) -> QWidget * {
                      // The marker arrives in the navigation's extra value, not in the path. A
                      // results page opened without it sets the flag back to false, so `marked`
                      // describes the latest build of that page.
                      marked = s.extra.toMap().value(QString::fromLatin1(SimulationResultsScreen::kFromWaitingKey)).toBool();
                      return new QLabel(s.uri.path());
                  }},
            Route{.path = QStringLiteral("/simulations/waiting-results/:roomId"),
                  .builder = [source, timers](const RouteState &s) -> QWidget * {
                      // The builder keeps a bare pointer to the timers but shares ownership of the
                      // source. Tests therefore declare their ManualTimers before the
                      // WaitingRouter: locals die in reverse order, and the screen is gone before
                      // its timers.
                      return new SimulationWaitingResultsScreen(s.pathParameter(QStringLiteral("roomId")),
                                                                WaitingResultsParts{.timers = timers, .source = source});
                  }}};
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString()});
        // Connected before the navigator exists and before open() navigates, so the move to the
        // waiting screen is recorded too.
        QObject::connect(router.get(), &Router::locationChanged, router.get(), [this](const QString &l) { reached << l; });
        nav = std::make_unique<Navigator>(router.get());
    }
    // The navigator was given the router's bare pointer, so it has to be destroyed first.
    ~WaitingRouter()
    {
        nav.reset();
        router.reset();
    }
    // False when the window is not exposed in time or the page shown is not the waiting screen.
    // Callers check it before they dereference screen().
    bool open(const QString &room, QSize size)
    {
        nav->resize(size);
        nav->show();
        router->go(QStringLiteral("/simulations/waiting-results/") + room);
        return QTest::qWaitForWindowExposed(nav.get()) && test::waitUntil([this] { return screen() != nullptr; });
    }
    // Null once the router has moved on, because the destinations are plain labels and the cast
    // fails. A pointer taken earlier may by then point to a destroyed screen.
    [[nodiscard]] SimulationWaitingResultsScreen *screen() const
    {
        return qobject_cast<SimulationWaitingResultsScreen *>(router->currentPage());
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    // Kept in order and with repeats, so that count() can tell one move to a location from two.
    QStringList reached;
    bool marked = false;
};

// The widget must not be null: its rectangle is read to find the centre, where the click is sent
// directly to it.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Asks whether the widget would show within its window, so the answer does not depend on the
// window itself being exposed. Null counts as not shown, which covers a panel that a layout did
// not build.
bool shown(const QWidget *w)
{
    return w && w->isVisibleTo(w->window());
}

// One string serves as both id and name. It is read as Latin-1, so a UTF-8 literal with accents
// would come out garbled.
PendingMember pendingNamed(const char *name)
{
    return PendingMember{.userId = QString::fromLatin1(name), .name = QString::fromLatin1(name)};
}

} // namespace

// The tests work at three depths: layouts() feeds values to a bare layout; waysOut(),
// movesOnOnceMarked() and snapshots() run the whole screen in a router over the fake source;
// threeMemberRoom() goes through the simulation service to a local backend. Each slot with a
// matching _data slot runs once per row.
class TestWaitingResultsScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. If the fonts fail to load, QtTest runs none of them, rather than
    // measuring and picturing text in some other font.
    void initTestCase()
    {
        AppPaths::setDataFolder(test::buildDataPath());
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    }
    // QtTest calls this after every row, including one that a failed check left early, so a
    // backend or a changed clock does not reach the next row. It also runs after rows that never
    // started the session.
    void cleanup()
    {
        m_session.stop();
        SimulationClock::reset();
    }

    // What each layout draws for the watch's values.
    void layouts_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<qint64>("finished");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("left");
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<bool>("checking");
        // progress text ("-" hidden), bar share, time ("-" hidden), pending header ("-" hidden)
        QTest::addColumn<QString>("progress");
        QTest::addColumn<qreal>("share");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("pendingHeader");

        // Time left and two pending members are passed in although the phone must draw neither, so
        // the row would catch a layout that showed them.
        QTest::newRow("phone before the first reply") << false << false << qint64(0) << qint64(1) << qint64(3000) << 2 << false << false
                                                      << "0 / 1" << 0.0 << "-" << "-";
        // One of one has finished, yet no progress is expected: being solo hides the panel,
        // whatever the counts say.
        QTest::newRow("phone solo, overdue, checking") << false << true << qint64(1) << qint64(1) << qint64(0) << 0 << true << true
                                                       << "-" << 0.0 << "-" << "-";
        // Guards the division behind the bar: with a total of 0 the share must be 0.0, not the NaN
        // that 0 / 0 gives.
        QTest::newRow("phone, a total of 0") << false << false << qint64(0) << qint64(0) << qint64(0) << 0 << false << false
                                             << "0 / 0" << 0.0 << "-" << "-";
        // 3725 s is 3600 + 2 × 60 + 5, hence "01:02:05". One of four gives a share of 0.25, and
        // with several members pending the header carries their number.
        QTest::newRow("desktop, three pending, over an hour") << true << false << qint64(1) << qint64(4) << qint64(3725) << 3 << false
                                                              << false << "1 / 4" << 0.25 << "01:02:05" << "Ainda fazendo a prova (3)";
        // Below an hour the hours are left out, so 59 s reads "00:59". With a single member
        // pending the header has no number.
        QTest::newRow("desktop, one pending, under a minute") << true << false << qint64(2) << qint64(3) << qint64(59) << 1 << true
                                                              << true << "2 / 3" << 2.0 / 3 << "00:59" << "Ainda fazendo a prova";
        // Zero seconds and an empty list each hide their own card, while the progress card stays
        // and shows a full bar.
        QTest::newRow("desktop, nobody pending, time gone") << true << false << qint64(3) << qint64(3) << qint64(0) << 0 << false
                                                            << false << "3 / 3" << 1.0 << "-" << "-";
        // 900 s and one pending member would fill both cards in a shared room, so here only solo
        // can be what hides them.
        QTest::newRow("desktop solo") << true << true << qint64(1) << qint64(1) << qint64(900) << 1 << false << false << "-" << 0.0
                                      << "-" << "-";
    }
    void layouts()
    {
        QFETCH(bool, desktop);
        QFETCH(bool, solo);
        QFETCH(qint64, finished);
        QFETCH(qint64, total);
        QFETCH(qint64, left);
        QFETCH(int, pending);
        QFETCH(bool, overdue);
        QFETCH(bool, checking);
        QFETCH(QString, progress);
        QFETCH(qreal, share);
        QFETCH(QString, time);
        QFETCH(QString, pendingHeader);
        QWidget window;
        window.resize(desktop ? 1440 : 390, 844);
        // Built directly, without screen or router, so the desktop flag is the row's own choice
        // and not derived from the width. The window on the stack owns the layout and deletes it.
        auto *layout = new WaitingResultsLayout(desktop, 1.0, {}, &window);
        layout->resize(window.size());
        WaitingResultsView view;
        view.solo = solo;
        view.finished = finished;
        view.total = total;
        view.remainingSeconds = left;
        view.overdue = overdue;
        view.checking = checking;
        // Three names, so a row may ask for at most three pending members; more would read past
        // the array.
        const char *names[] = {"Caio", "Duda", "Enzo"};
        for (int i = 0; i < pending; ++i)
            view.pending << pendingNamed(names[i]);
        layout->apply(view);
        window.show();

        QCOMPARE(layout->titleText(), solo ? QStringLiteral("Preparando seus resultados...") : QStringLiteral("Aguardando os outros jogadores"));
        QCOMPARE(layout->subtitleText(), solo ? QStringLiteral("Seus resultados serão exibidos em instantes.")
                                     : desktop ? QStringLiteral("O gabarito será liberado quando todos terminarem ou o tempo acabar.")
                                               : QStringLiteral("O gabarito e os resultados serão liberados\nassim que todos terminarem ou o tempo acabar."));
        QCOMPARE(layout->captionText(), desktop ? QStringLiteral("Atualiza sozinho quando alguém entrega · confere a cada 30s")
                                                : QStringLiteral("Verificando a cada 30 segundos..."));
        // The two layouts own different cards: the other layout's accessors return null rather
        // than a hidden widget. Text is compared only where the row expects the card to be shown.
        if (desktop) {
            QVERIFY(!layout->progressCard());
            QCOMPARE(shown(layout->finishedCard()), progress != u"-");
            if (progress != u"-") {
                QCOMPARE(layout->finishedCard()->valueText(), progress);
                // QCOMPARE compares floating-point values with a small relative tolerance, so a
                // share such as 2.0 / 3 need not match to the last bit.
                QCOMPARE(layout->finishedCard()->bar()->progress(), share);
            }
            QCOMPARE(shown(layout->timeCard()), time != u"-");
            if (time != u"-")
                QCOMPARE(layout->timeCard()->valueText(), time);
            QCOMPARE(shown(layout->pendingCard()), pendingHeader != u"-");
            if (pendingHeader != u"-") {
                QCOMPARE(layout->pendingCard()->header(), pendingHeader);
                QCOMPARE(layout->pendingCard()->names().size(), pending);
            }
        } else {
            // The phone never shows the time or the members still answering.
            QVERIFY(!layout->timeCard() && !layout->pendingCard() && !layout->finishedCard());
            QCOMPARE(shown(layout->progressCard()), progress != u"-");
            if (progress != u"-") {
                QCOMPARE(layout->progressCard()->valueText(), progress);
                QCOMPARE(layout->progressCard()->bar()->progress(), share);
            }
        }
        // The banner exists in both layouts and only its visibility follows the overdue flag. Its
        // message is therefore checked in every row, even while it is hidden.
        QCOMPARE(shown(layout->banner()), overdue);
        QCOMPARE(layout->banner()->message(), waiting_text::bannerMessage(desktop));
        QCOMPARE(layout->checkButton()->label(), checking ? QStringLiteral("Verificando...") : QStringLiteral("Verificar agora"));
        // The button is disabled for as long as a check runs, so a second one cannot be started
        // from it meanwhile.
        QCOMPARE(layout->checkButton()->isEnabled(), !checking);
        QCOMPARE(layout->simulationsButton()->label(), desktop ? QStringLiteral("Meus simulados") : QStringLiteral("Voltar aos simulados"));
        QCOMPARE(layout->homeButton()->label(), QStringLiteral("Ir para o início"));
    }

    // Each way out replaces the location; the system back never pops the screen.
    void waysOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("to");
        QTest::newRow("phone arrow") << 390 << "arrow" << "/simulations";
        QTest::newRow("desktop bar back") << 1440 << "arrow" << "/simulations";
        QTest::newRow("system back") << 390 << "system" << "/simulations";
        QTest::newRow("phone simulations button") << 390 << "simulations" << "/simulations";
        QTest::newRow("desktop simulations button") << 1024 << "simulations" << "/simulations";
        QTest::newRow("home button") << 1023 << "home" << "/hoje";
    }
    void waysOut()
    {
        QFETCH(int, width);
        QFETCH(QString, how);
        QFETCH(QString, to);
        test::ManualTimers timers;
        // No progress request is answered in this test, so each way out has to work before any
        // reply has arrived.
        auto source = std::make_shared<test::FakeWaitingSource>();
        WaitingRouter r(source, &timers);
        QVERIFY(r.open(QStringLiteral("room-1"), {width, 844}));
        SimulationWaitingResultsScreen *screen = r.screen();
        QCOMPARE(screen->layoutView()->desktop(), width >= 1024);
        QCOMPARE(screen->appBar()->isFeatureBar(), width >= 1024);
        // Becomes null by itself when the screen is deleted, which lets the test watch for the
        // deletion without touching a dangling pointer.
        QPointer<SimulationWaitingResultsScreen> alive(screen);
        if (how == u"arrow") {
            QWidget *back = screen->appBar()->backButton();
            QVERIFY(back);
            tap(back);
        } else if (how == u"system") {
            // False means that the router popped nothing. The location compared below shows that
            // the press still took the user to the list.
            QVERIFY(!r.router->maybePop());
        } else if (how == u"simulations") {
            tap(screen->layoutView()->simulationsButton());
        } else {
            tap(screen->layoutView()->homeButton());
        }
        // Navigation and the deletion of the old page may need turns of the event loop, so both
        // checks retry. The log is read only after the screen is gone, as the unsubscription
        // belongs to its closing.
        QTRY_COMPARE(r.router->location(), to);
        QTRY_VERIFY(!alive);
        // Closing let go of the channel.
        QVERIFY(source->log.contains(QStringLiteral("unsub 1")));
    }

    // The move to the results replaces the location once, with the marker; the layout
    // follows the window across 1024 px and keeps its values; a return to the foreground
    // subscribes again.
    void movesOnOnceMarked()
    {
        test::ManualTimers timers(true);
        // Time stands still at one instant, so the two pictures below do not vary with the moment
        // of the run.
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(14, 0), QTimeZone::utc()));
        auto source = std::make_shared<test::FakeWaitingSource>();
        WaitingRouter r(source, &timers);
        QVERIFY(r.open(QStringLiteral("room-7"), {1023, 768}));
        // answer() returns false when no request is held, so this line also proves that the screen
        // asked for progress on opening.
        QVERIFY(source->answer(test::progressOf(1, 3, true, {pendingNamed("Caio"), pendingNamed("Duda")})));
        QTRY_COMPARE(r.screen()->layoutView()->progressCard()->valueText(), QStringLiteral("1 / 3"));
        test::saveSnapshot(r.nav.get(), QStringLiteral("waiting-room-1023"));
        // One pixel more crosses the limit. layoutView() is asked again after the resize instead
        // of being kept, because the phone's progress card has no counterpart object in the
        // desktop layout.
        r.nav->resize(1024, 768);
        QTRY_VERIFY(r.screen()->layoutView()->desktop());
        // No second reply has been given, so these values can only have been carried over from the
        // first.
        QCOMPARE(r.screen()->layoutView()->finishedCard()->valueText(), QStringLiteral("1 / 3"));
        QCOMPARE(r.screen()->layoutView()->pendingCard()->names(), (QStringList{"Caio", "Duda"}));
        test::saveSnapshot(r.nav.get(), QStringLiteral("waiting-room-1024"));
        // Away and back: the channel is made anew a second later.
        QVERIFY(!source->log.contains(QStringLiteral("unsub 1")));
        // Emitted by hand, as no real window switch takes place. The log is read straight
        // afterwards without running the event loop, so the old channel must be dropped within
        // these calls.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(source->log.contains(QStringLiteral("unsub 1")));
        // Moves the manual timers by 1000 ms, so the delayed subscription happens here without a
        // real wait. It must also be the latest entry in the log.
        timers.advance(1000);
        QCOMPARE(source->log.last(), QStringLiteral("sub 2"));
        SimulationRoom finished;
        finished.id = QStringLiteral("room-7");
        finished.status = QStringLiteral("finished");
        // The same news is delivered twice to the live subscription. The second call must not
        // navigate again, which the count of 1 below confirms.
        source->latest()->onRoom(finished);
        source->latest()->onRoom(finished);
        QTRY_COMPARE(r.router->location(), QStringLiteral("/simulations/results/room-7"));
        QVERIFY(r.marked);
        QCOMPARE(r.reached.count(QStringLiteral("/simulations/results/room-7")), 1);
    }

    // Pictures of the situations at the three window sizes, for a person to look at.
    void snapshots_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QSize>("size");
        // Three situations at three sizes give nine rows, named after their values, such as "solo
        // 390x844".
        for (const char *s : {"solo", "pending", "overdue"})
            for (QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
                QTest::addRow("%s %dx%d", s, size.width(), size.height()) << QString::fromLatin1(s) << size;
    }
    void snapshots()
    {
        if (!test::snapshotsWanted())
            QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
        QFETCH(QString, situation);
        QFETCH(QSize, size);
        test::ManualTimers timers(true);
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(14, 0), QTimeZone::utc()));
        auto source = std::make_shared<test::FakeWaitingSource>();
        // Set before the screen opens, since the fake works out the start time when the room is
        // read. 1475 s gone of 3600 leaves 2125 s, or 35 min 25 s; 3600 s gone leaves exactly 0.
        source->startedSecsAgo = situation == u"overdue" ? 3600 : 1475;
        source->durationSecs = 3600;
        WaitingRouter r(source, &timers);
        QVERIFY(r.open(QStringLiteral("room-1"), size));
        if (situation == u"solo")
            QVERIFY(source->answer(test::progressOf(1, 1, true)));
        else
            QVERIFY(source->answer(test::progressOf(2, 5, true, {pendingNamed("Caio Lima"), pendingNamed("Duda"), pendingNamed("Enzo Gabriel Souza")})));
        // Both replies above count at least one finished member, so a value over 0 shows that the
        // reply was taken in before overdue is checked.
        QTRY_VERIFY(r.screen()->controller()->finished() > 0);
        // Past the deadline already: the first reply finds the results still held.
        QCOMPARE(r.screen()->controller()->overdue(), situation == u"overdue");
        // Animations are brought to their end and queued events delivered, so the picture shows
        // the settled state and not a frame in between.
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        test::saveSnapshot(r.nav.get(), QStringLiteral("waiting-%1-%2x%3").arg(situation).arg(size.width()).arg(size.height()));
    }

    // Three members on the local backend: ana (this client) hands in first and waits; the
    // last hand-in releases her, over the channel or, with it dropped, over the poll.
    void threeMemberRoom_data()
    {
        QTest::addColumn<bool>("dropChannel");
        QTest::newRow("over the channel") << false;
        QTest::newRow("channel dropped, over the poll") << true;
    }
    void threeMemberRoom()
    {
        QFETCH(bool, dropChannel);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // Signed up through the session itself, so the client's own services act as ana. The two
        // peers instead act through requests that carry their own tokens.
        const QString ana = m_session.signUp(test::LocalSession::email("ana"));
        const RoomPeer bia = test::signUpRoomPeer(m_session, "bia", QStringLiteral("Bia Souza"));
        const RoomPeer caio = test::signUpRoomPeer(m_session, "caio", QStringLiteral("Caio Lima"));
        QVERIFY(!ana.isEmpty() && !bia.id.isEmpty() && !caio.id.isEmpty());
        const QString room = startedRoom(bia, caio);
        QVERIFY(!room.isEmpty());
        QVERIFY(handIn(std::nullopt, room));
        QVERIFY(handIn(bia, room));

        test::ManualTimers timers;
        // With an empty source the screen uses the real service, while its timers stay manual: the
        // poll cannot fire until the test advances them. In the channel row, then, only the
        // channel can bring the news.
        WaitingRouter r({}, &timers);
        QVERIFY(r.open(room, {1440, 900}));
        SimulationWaitingResultsScreen *screen = r.screen();
        QTRY_COMPARE(screen->layoutView()->finishedCard()->valueText(), QStringLiteral("2 / 3"));
        QCOMPARE(screen->layoutView()->pendingCard()->names(), QStringList{QStringLiteral("Caio Lima")});
        QCOMPARE(screen->layoutView()->pendingCard()->header(), QStringLiteral("Ainda fazendo a prova"));
        const QUrl base = m_session.backend().baseUrl();
        // Waits until the backend counts the channel. Handing in or dropping earlier could come
        // before the subscription, and the row would then not test the path it names.
        QTRY_COMPARE(readInt(test::callControl(base, "GET", QStringLiteral("/__test/realtime")).json, "channels"), 1);
        test::saveSnapshot(r.nav.get(), QStringLiteral("waiting-live-room-1440"));
        if (dropChannel) {
            QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/realtime/drop")).status, 200);
            // The last hand-in must wait until the drop has taken effect, or the channel could
            // still announce it.
            QTRY_COMPARE(readInt(test::callControl(base, "GET", QStringLiteral("/__test/realtime")).json, "channels"), 0);
        }
        QVERIFY(handIn(caio, room));
        if (dropChannel) {
            // Nothing tells the screen until the poll asks, unless the channel came back
            // first (the client reconnects after a second of real time, and its rejoin
            // reads the room again): on a slow machine the hand-in can outlast that.
            if (r.router->location() == QStringLiteral("/simulations/waiting-results/") + room)
                timers.advance(30000);
            else
                QCOMPARE(readInt(test::callControl(base, "GET", QStringLiteral("/__test/realtime")).json, "channels"), 1);
        }
        QTRY_COMPARE(r.router->location(), QStringLiteral("/simulations/results/") + room);
        QVERIFY(r.marked);
        QCOMPARE(r.reached.count(QStringLiteral("/simulations/results/") + room), 1);
    }

private:
    // A room of bia's for three over an olympiad with questions, ana (this client) and caio
    // in it, started and past its countdown on the server's clock.
    QString startedRoom(const RoomPeer &host, const RoomPeer &other)
    {
        // Sorted by id, so that the olympiads are tried in the same order on each run.
        const Json olympiads = test::roomPeerPost(m_session, QStringLiteral("/rest/v1/olympiads?select=id&has_questions=eq.true&order=id.asc"),
                                                  Json(), host.token);
        Json config{{"simulation_type", "olympiad"}, {"title", "Trio"}, {"question_count", 3}, {"duration_seconds", 600},
                    {"max_members", 3}, {"mode", "classic"}, {"show_progress", true}};
        QString room;
        QString code;
        // Not every olympiad need be accepted for these settings, so each is tried until one
        // creates a room. The same config is reused with only its olympiad id replaced.
        for (const Json &o : olympiads) {
            config["olympiad_id"] = o["id"];
            const Json created = test::roomPeerRpc(m_session, host, "create_room", Json{{"p_config", config}});
            if (readBool(created, "success")) {
                room = readString(created, "room_id");
                code = readString(created, "code");
                break;
            }
        }
        if (room.isEmpty())
            return {};
        // Three separate things can go wrong: the task does not end in time, it ends with an
        // exception, or it returns a refusal. value() is read only once the first two are ruled
        // out.
        auto joined = test::runTask(SimulationService::instance().joinRoom(code));
        if (!joined.finished() || joined.failed() || !joined.value().isSuccess())
            return {};
        if (!readBool(test::roomPeerRpc(m_session, other, "join_room", Json{{"p_code", code}}), "success"))
            return {};
        if (!readBool(test::roomPeerRpc(m_session, host, "start_room", Json{{"p_room_id", room}}), "success"))
            return {};
        // Moves the server's clock on by 130 s, well short of the room's 600 s, so the exam is
        // still open for the hand-ins.
        if (test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", 130000}}).status != 200)
            return {};
        return room;
    }

    // Hands in question 1's first alternative: as a peer, or as this client.
    bool handIn(const std::optional<RoomPeer> &peer, const QString &room)
    {
        if (!peer) {
            auto exam = test::runTask(SimulationService::instance().getRoomQuestions(room));
            if (!exam.finished() || exam.failed() || !exam.value().data || exam.value().data->questions.isEmpty())
                return false;
            ExamAnswerChange change;
            change.order = 1;
            // first() is allowed because an empty question list was turned away above. value(0)
            // yields a default alternative, and so its default id, if the question has none.
            change.choice = exam.value().data->questions.first().alternatives.value(0).id;
            change.seq = 1;
            change.secs = 3;
            auto done = test::runTask(SimulationService::instance().finishSimulation({change}, room, false));
            return done.finished() && !done.failed() && done.value().isSuccess();
        }
        const Json exam = test::roomPeerRpc(m_session, *peer, "get_room_questions", Json{{"p_room_id", room}});
        const QString choice = readString(readArray(readArray(exam, "questions").at(0), "alternatives").at(0), "id");
        // The same change as the client's, spelled out as the request's JSON. Json::array keeps a
        // single change as a list of one.
        const Json changes = Json::array({Json{{"order", 1}, {"choice", choice}, {"elim", Json::array()}, {"flag", false}, {"seq", 1}, {"secs", 3}}});
        return readBool(test::roomPeerRpc(m_session, *peer, "finish_simulation",
                                          Json{{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}}),
                        "success");
    }

    // Shared by all tests but started only by threeMemberRoom(); cleanup() stops it, so each of
    // its rows begins with a newly started session.
    test::LocalSession m_session;
};

// Q_OBJECT is used in a source file here, so the moc output has to be included below, after the
// class is complete.
KELVRA_TEST_CLASS(TestWaitingResultsScreen)
#include "tst_waiting_results_screen.moc"
