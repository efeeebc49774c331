// Renders the lobby into PNG files, over a local backend with other students:
//   render_lobby [output folder]   (default: /tmp)
// Files: lobby-<state>-<w>x<h>.png at 390 × 844, 1024 × 768 and 1440 × 900 for the host's
// and a member's group lobby, a solo lobby, the start countdown, the room options (sheet
// or dialog) and the removal dialog; the host's lobby after the backend stopped
// ("offline") at 420, 1024, 1280 and 1440. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "app/features/screens/simulations/widgets/lobby/lobby_test_support.h"
#include "core/app/app_paths.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/async.h"
#include "platform/ui/motion.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace kelvra;

namespace {

// Set in main before the first picture; lobbyShot() reads it for each path.
QString g_lobbyOut;

bool lobbyShot(QWidget *w, const QString &state, QSize size)
{
    // Several passes let the layout and paint work that one pass posts be done by the next before
    // the window is grabbed.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
    const QString path = QStringLiteral("%1/lobby-%2-%3x%4.png").arg(g_lobbyOut, state).arg(size.width()).arg(size.height());
    const bool ok = w->window()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Prepares the room on the backend first, then opens the lobby on it, waits until it is live and
// drives it into the state. Setup that fails returns false before any picture is taken.
bool renderLobby(const QString &state, int width)
{
    test::LocalSession session;
    if (!test::startJoinSession(session))
        return false;
    // Each state other than these two has Ana hosting a group room, and differs only in what is
    // done to the open lobby.
    const bool member = state == QLatin1String("member");
    const bool solo = state == QLatin1String("solo");
    QString roomId;
    QString code;
    test::HostedRoom hosted;
    if (member) {
        (void)session.signUp(test::LocalSession::email("bia"));
        // Here the signed-in student is Bia. Hugo hosts as a peer, and Bia enters with his code
        // through the app's own service.
        hosted = test::hostGroupRoom(session, "hugo", 8, QStringLiteral("Revisão de Física · 2ª fase"));
        roomId = hosted.roomId;
        code = hosted.code;
        (void)test::runTask(SimulationService::instance().joinRoom(code));
    } else {
        (void)session.signUp(test::LocalSession::email("ana"));
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        // The task may have run out of time, failed or returned no olympiads; first() below needs
        // a list with at least one entry.
        if (!list.finished() || list.failed() || list.value().isEmpty())
            return false;
        const Olympiad &o = list.value().first();
        // A solo run is marked twice, by the constructor's flag and by a single seat. The group
        // room has six seats, of which four get filled.
        auto config = SimulationRoomConfig(SimulationType::olympiad, solo)
                          .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .title = QStringLiteral("Treino de Matemática"),
                                     .questionCount = 10, .durationSeconds = 1800, .maxMembers = solo ? 1 : 6, .color = QStringLiteral("gold"), .icon = QStringLiteral("rocket"),
                                     .message = QStringLiteral("Tragam papel e lápis. Começamos às 19h!")});
        auto created = test::runTask(SimulationService::instance().createRoom(config));
        if (!created.finished() || created.failed() || !created.value().isSuccess())
            return false;
        roomId = created.value().data->roomId;
    }
    if (!solo) {
        const char *names[] = {"bia", "caio", "duda"};
        const QStringList full{"Beatriz Souza", "Caio Lima", "Duda Rocha"};
        auto room = test::runTask(SimulationService::instance().getRoom(roomId));
        // The host's branch has no code until this read. If the read brings no room, a member
        // keeps the code from hosting.
        code = room.value() ? room.value()->code : code;
        // A member's lobby starts at index 1 because Bia is already in as the signed-in student.
        // Either way four people result: Hugo, Bia, Caio and Duda, or Ana, Bia, Caio and Duda.
        for (int i = member ? 1 : 0; i < 3; ++i) {
            const test::RoomPeer p = test::signUpRoomPeer(session, names[i], full.at(i));
            (void)session.control(QStringLiteral("user_profile"), Json{{"user_id", p.id}, {"username", QString::fromLatin1(names[i])}});
            (void)test::roomPeerRpc(session, p, "join_room", Json{{"p_code", code}});
        }
    }
    test::LobbyFixture fixture;
    SimulationWaitScreen *s = fixture.open(roomId, width);
    const QSize size = test::screenSize(width);
    // The realtime channel must be up as well as the room shown: the offline state starts from a
    // live lobby and watches it fall back to polling. The wait after this one expects the four
    // members, and a solo lobby passes it at once.
    if (!s || !test::waitUntil([&] { return s->shownRoom() && s->controller()->realtime() && !s->showsLoading(); }, 8000))
        return false;
    (void)test::waitUntil([&] { return solo || s->controller()->members().size() >= 4; }, 5000);
    bool ok = true;
    if (state == QLatin1String("countdown")) {
        fireAndForget(s->controller()->startRoom(), "start");
        // The picture is taken only if the overlay appeared, as the start itself is not awaited.
        ok = test::waitUntil([&] { return s->countdownOverlay() != nullptr; }, 8000) && lobbyShot(fixture.nav.get(), state, size);
    } else if (state == QLatin1String("options")) {
        fireAndForget(s->showRoomOptionsSheet(), "options");
        (void)test::waitUntil([&] { return fixture.nav->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsDialog"))
                                          || fixture.nav->findChild<QWidget *>(QStringLiteral("WaitRoomOptionsSheet")); }, 3000);
        ok = lobbyShot(fixture.nav.get(), state, size);
    } else if (state == QLatin1String("offline")) {
        // The backend goes away: the channel drops, the fallback poll's read fails.
        session.backend().stop();
        // Polling has to have begun before the clock is advanced, so that the advance reaches the
        // fallback poll. The fixture's timers then skip the interval instead of waiting for it.
        ok = test::waitUntil([&] { return s->controller()->polling(); }, 8000);
        fixture.timers.advance(std::chrono::milliseconds(SimulationRoomController::kFallbackPoll).count());
        // A step that timed out makes ok false, and the && chain then skips both the remaining
        // wait and the picture.
        ok = ok && test::waitUntil([&] { return s->controller()->connectionLost(); }, 8000) && lobbyShot(fixture.nav.get(), state, size);
    } else if (state == QLatin1String("kick")) {
        // Takes the second member in the controller's list; with fewer than two members the id
        // stays empty.
        const QString victim = s->controller()->members().size() > 1 ? s->controller()->members().at(1).userId : QString();
        fireAndForget(s->handleKick(victim), "kick");
        (void)test::waitUntil([&] { return fixture.nav->findChild<CustomDialog *>() != nullptr; }, 3000);
        ok = lobbyShot(fixture.nav.get(), state, size);
    } else {
        ok = lobbyShot(fixture.nav.get(), state, size);
    }
    OlympiadsService::instance().resetForTests();
    session.stop();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    g_lobbyOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    if (!test::loadJoinFonts())
        std::printf("fonts missing\n");
    const ui::ScopedReducedMotion still;
    int failures = 0;
    // An optional second argument limits the run to some states, separated by commas:
    // "render_lobby /tmp host,kick" renders those two at three widths each. The folder has to be
    // given first.
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(QLatin1Char(',')) : QStringList{};
    for (const char *state : {"host", "member", "solo", "countdown", "options", "kick", "offline"}) {
        if (!only.isEmpty() && !only.contains(QLatin1String(state)))
            continue;
        // These are C strings, so == would compare addresses; strcmp compares the text.
        const bool offline = std::strcmp(state, "offline") == 0;
        // Six states at three widths plus offline at four make 22 pictures in a full run.
        for (const int width : offline ? std::vector<int>{420, 1024, 1280, 1440} : std::vector<int>{390, 1024, 1440})
            failures += renderLobby(QString::fromLatin1(state), width) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
