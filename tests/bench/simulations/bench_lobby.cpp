// Figures for the lobby screen: from the moment the reply of a peer's join_room arrives
// to the moment the host's lobby paints that peer's new tile, over loopback against the
// in-process local backend; and one countdown tick (a new second from the controller's
// countdown) until the overlay has repainted, with the count of other widgets painted.
#include "app/features/screens/simulations/widgets/lobby/lobby_test_support.h"
#include "core/app/app_paths.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"
#include "platform/ui/motion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelvra;

namespace {

constexpr int kBenchLobbyJoins = 30;
constexpr int kBenchLobbyTicks = 200;

// Made on first use and deleted at the end of main, before the program's statics: the
// application's stores close while Qt's SQL registry is still there.
std::unique_ptr<QApplication> g_app;

QApplication &lobbyBenchApp()
{
    static int argc = 1;
    static char name[] = "bench_lobby";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!g_app) {
        g_app = std::make_unique<QApplication>(argc, argv);
        AppPaths::setDataFolder(test::buildDataPath());
        (void)test::loadJoinFonts();
        ui::Motion::setReduced(true);
    }
    return *g_app;
}

// Paint events, by the widget that got them.
class PaintWatch : public QObject {
public:
    std::function<void(QWidget *)> onPaint;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && onPaint)
            onPaint(static_cast<QWidget *>(watched));
        return false;
    }
};

QString benchRoom(test::LocalSession &session, qint64 members)
{
    if (session.signUp(test::LocalSession::email("host")).isEmpty())
        return {};
    auto list = test::runTask(OlympiadsService::instance().getStudyList());
    if (!list.finished() || list.failed() || list.value().isEmpty())
        return {};
    const auto config = SimulationRoomConfig(SimulationType::olympiad, false)
                            .copyWith({.olympiadId = list.value().first().id, .questionCount = 5, .maxMembers = members});
    auto created = test::runTask(SimulationService::instance().createRoom(config));
    return created.finished() && !created.failed() && created.value().isSuccess() ? created.value().data->roomId : QString();
}

void joinToTilePainted(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    QApplication &app = lobbyBenchApp();
    test::LocalSession session;
    if (!test::startJoinSession(session)) {
        state.SkipWithError("no backend");
        return;
    }
    const QString roomId = benchRoom(session, 8);
    std::vector<test::RoomPeer> peers;
    for (int i = 0; i < kBenchLobbyJoins; ++i)
        peers.push_back(test::signUpRoomPeer(session, qPrintable(QStringLiteral("aluno%1").arg(i)), QStringLiteral("Aluno %1").arg(i)));
    test::LobbyFixture fixture;
    // The desktop layout: the sidebar's tiles are in view, so a new one paints at once.
    SimulationWaitScreen *s = roomId.isEmpty() ? nullptr : fixture.open(roomId, 1440);
    if (!s || !test::waitUntil([&] { return s->controller()->realtime() && s->desktopLayout() && s->desktopLayout()->sidebar(); }, 10000)) {
        state.SkipWithError("no lobby");
        return;
    }
    const QString code = s->shownRoom()->code;
    PaintWatch watch;
    app.installEventFilter(&watch);
    QNetworkAccessManager net;
    std::vector<double> samples;
    std::size_t next = 0;
    for (auto _ : state) {
        const test::RoomPeer &peer = peers.at(next++ % peers.size());
        QElapsedTimer clock;
        qint64 paintedAt = -1;
        qint64 repliedAt = -1;
        QEventLoop loop;
        watch.onPaint = [&](QWidget *w) {
            auto *tile = qobject_cast<LobbyMemberTile *>(w);
            if (paintedAt < 0 && tile && tile->member().userId == peer.id) {
                paintedAt = clock.nsecsElapsed();
                if (repliedAt >= 0)
                    loop.quit();
            }
        };
        QNetworkRequest request(QUrl(session.backend().baseUrl().toString() + QStringLiteral("/rest/v1/rpc/join_room")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("apikey", session.backend().publishableKey().toUtf8());
        request.setRawHeader("Authorization", "Bearer " + peer.token.toUtf8());
        clock.start();
        QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_code", code}}));
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            repliedAt = clock.nsecsElapsed();
            if (paintedAt >= 0)
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        watch.onPaint = {};
        reply->deleteLater();
        if (paintedAt < 0 || repliedAt < 0) {
            state.SkipWithError("the tile never painted");
            break;
        }
        const double ms = double(std::max<qint64>(0, paintedAt - repliedAt)) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        (void)test::roomPeerRpc(session, peer, "leave_room", Json{{"p_room_id", roomId}});
        (void)test::waitUntil([&] { return s->desktopLayout()->sidebar()->rows()->tiles().size() == 1; }, 10000);
    }
    app.removeEventFilter(&watch);
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["max_ms"] = samples.back();
    }
    fixture.router.reset();
    session.stop();
}
BENCHMARK(joinToTilePainted)->Iterations(kelvra::bench::iterations(kBenchLobbyJoins))->UseManualTime()->Unit(benchmark::kMillisecond);

void countdownTickRepaint(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QApplication &app = lobbyBenchApp();
    test::LocalSession session;
    if (!test::startJoinSession(session)) {
        state.SkipWithError("no backend");
        return;
    }
    // The device and the backend read one fixed time, as in the lobby's tests: the room
    // stays in its countdown until the bench moves the clock.
    const QDateTime server(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
    if (!session.setServerClock(server.toString(Qt::ISODate))) {
        state.SkipWithError("no server clock");
        return;
    }
    ScopedFixedClock device(server);
    const QString roomId = benchRoom(session, 1);
    test::LobbyFixture fixture;
    SimulationWaitScreen *s = roomId.isEmpty() ? nullptr : fixture.open(roomId, 1024);
    if (!s || !test::waitUntil([&] { return s->controller()->realtime() && s->hostControls(); }, 10000)) {
        state.SkipWithError("no lobby");
        return;
    }
    (void)test::runTask(s->controller()->startRoom());
    if (!test::waitUntil([&] { return s->countdownOverlay() != nullptr; }, 10000)) {
        state.SkipWithError("no countdown");
        return;
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    PaintWatch watch;
    int others = 0;
    bool overlayPainted = false;
    watch.onPaint = [&](QWidget *w) {
        QWidget *overlay = s->countdownOverlay();
        if (w == overlay || (overlay && overlay->isAncestorOf(w)))
            overlayPainted = true;
        else
            ++others;
    };
    app.installEventFilter(&watch);
    // Once the countdown ends the page goes on to the exam and the controller drops its
    // countdown: it is watched, so that a room that left early ends the run with an error.
    QPointer<RoomCountdown> countdown = s->controller()->countdownSeconds();
    std::vector<double> samples;
    int value = 9;
    for (auto _ : state) {
        if (!countdown) {
            state.SkipWithError("the room left its countdown");
            break;
        }
        overlayPainted = false;
        QElapsedTimer clock;
        clock.start();
        // The controller's tick: a new second on its countdown. The overlay reads the
        // seconds left from the room and the simulation clock, so the clock moves a second
        // with it (a skew of one second, on and off).
        SimulationClock::setSkew(std::chrono::seconds(value == 9 ? 0 : 1));
        countdown->setValue(value);
        value = value == 9 ? 8 : 9;
        while (!overlayPainted && clock.elapsed() < 1000)
            QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    app.removeEventFilter(&watch);
    SimulationClock::reset();
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["other_paints"] = others;
    }
    if (fixture.screen() == s)
        s->controller()->dispose();
    fixture.router.reset();
    session.stop();
}
BENCHMARK(countdownTickRepaint)->Iterations(kelvra::bench::iterations(kBenchLobbyTicks))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    g_app.reset();
    return 0;
}
