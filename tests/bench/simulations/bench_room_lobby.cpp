// Figures for the room lobby: from the moment the reply of join_room reaches the joining
// student to the moment the host's lobby lists that student with the name of their
// profile, over loopback against the in-process local backend (the change travels
// through the realtime server, then the host's lobby reads the new profile). Each run
// is a student the lobby has not seen; they leave again outside the measured time.
#include "app/features/screens/simulations/room_peers.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_bench_app.h"
#include "support/local_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include "bench/bench_smoke.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Times how long a join takes to show in the host's lobby. The setup points the app's services at
// a local session, signs up the host, creates a room, registers the peers and opens the host's
// room controller. Each iteration then posts join_room over plain HTTP as one peer. Two callbacks,
// the controller's changed signal and the reply's finished signal, stamp one shared clock, and the
// later of them ends the event loop. The gap between the stamps is reported as manual time, and
// the peer leaves before the next run.
constexpr int kLobbyJoins = 30;

// Id and shown name must both match: a row that has the id but not yet the profile's name does not
// count as listed.
bool lobbyLists(const SimulationRoomController &lobby, const QString &userId, const QString &name)
{
    return std::any_of(lobby.members().cbegin(), lobby.members().cend(),
                       [&](const RoomMember &m) { return m.userId == userId && m.displayName() == name; });
}

void joinToHostListing(benchmark::State &state)
{
    (void)simBenchApp();
    test::LocalSession session;
    if (!session.start()) {
        state.SkipWithError(qPrintable(session.error()));
        return;
    }
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    OlympiadsService::instance().resetForTests();
    QString roomId;
    // Each step here runs only if the one before it succeeded, so a failure at any of them leaves
    // roomId empty and ends in the single check below.
    if (!session.signUp(test::LocalSession::email("host")).isEmpty()) {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (list.finished() && !list.failed() && !list.value().isEmpty()) {
            const auto config = SimulationRoomConfig(SimulationType::olympiad, false)
                                    .copyWith({.olympiadId = list.value().first().id, .questionCount = 5, .maxMembers = 4});
            auto created = test::runTask(SimulationService::instance().createRoom(config));
            if (created.finished() && !created.failed() && created.value().isSuccess())
                roomId = created.value().data->roomId;
        }
    }
    if (roomId.isEmpty()) {
        state.SkipWithError("no room");
        return;
    }
    std::vector<test::RoomPeer> peers;
    // Peer i is named "Aluno i"; the loop rebuilds the name from the index, so the two formats
    // must stay the same.
    for (int i = 0; i < kLobbyJoins; ++i)
        peers.push_back(test::signUpRoomPeer(session, qPrintable(QStringLiteral("aluno%1").arg(i)), QStringLiteral("Aluno %1").arg(i)));

    // The lobby must be live and loaded before the first join, or the first sample would include
    // its own start.
    SimulationRoomController lobby(roomId, [] {});
    (void)QTest::qWaitFor([&] { return lobby.realtime() && !lobby.members().isEmpty(); }, 10000);
    const QString code = lobby.room() ? lobby.room()->code : QString();

    QNetworkAccessManager net;
    std::vector<double> samples;
    std::size_t next = 0;
    for (auto _ : state) {
        const test::RoomPeer &peer = peers.at(next++ % peers.size());
        // next has already moved on, hence the minus one: on the first run it is 1 and gives peer
        // 0, "Aluno 0". With 30 peers the 31st run wraps to peer 0 again.
        const QString name = QStringLiteral("Aluno %1").arg((next - 1) % peers.size());
        QElapsedTimer clock;
        qint64 listedAt = -1;
        qint64 repliedAt = -1;
        QEventLoop loop;
        // Connected before the request goes out so that an early listing is not missed, and
        // disconnected after the loop because the lambda refers to this iteration's locals.
        const auto watch = QObject::connect(&lobby, &SimulationRoomController::changed, [&] {
            if (listedAt < 0 && lobbyLists(lobby, peer.id, name)) {
                listedAt = clock.nsecsElapsed();
                if (repliedAt >= 0)
                    loop.quit();
            }
        });
        QNetworkRequest request(QUrl(session.backend().baseUrl().toString() + QStringLiteral("/rest/v1/rpc/join_room")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("apikey", session.backend().publishableKey().toUtf8());
        request.setRawHeader("Authorization", "Bearer " + peer.token.toUtf8());
        clock.start();
        QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_code", code}}));
        // The reply's arrival is the zero; the lobby may list the student even before it.
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            repliedAt = clock.nsecsElapsed();
            if (listedAt >= 0)
                loop.quit();
        });
        // The loop is the timer's context object, so a timeout still pending when the iteration
        // ends goes with it and cannot stop a later run.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(watch);
        const bool joined = readBool(parseJson(reply->readAll()).value_or(Json()), "success");
        reply->deleteLater();
        if (!joined || listedAt < 0) {
            state.SkipWithError("the join was refused or never listed");
            break;
        }
        // A reply at 4.2 ms and a listing at 9.7 ms give 5.5 ms; a listing ahead of its reply
        // counts as 0. SetIterationTime takes seconds, hence the second division.
        const double ms = double(std::max<qint64>(0, listedAt - repliedAt)) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);

        (void)test::roomPeerRpc(session, peer, "leave_room", Json{{"p_room_id", roomId}});
        (void)QTest::qWaitFor([&] { return !lobbyLists(lobby, peer.id, name); }, 10000);
    }
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        // With an even count this is the upper of the two middle values: index 15 of 30.
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["max_ms"] = samples.back();
    }
    lobby.dispose();
    session.stop();
}
// The count is fixed because the library would otherwise add runs until the reported times reached
// its minimum, and a run takes far longer than the gap it reports.
BENCHMARK(joinToHostListing)->Iterations(kelvra::bench::iterations(kLobbyJoins))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
