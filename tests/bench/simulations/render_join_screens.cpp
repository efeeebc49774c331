// Renders the invitation and joining screens into PNG files, over a local backend:
//   render_join_screens [output folder]   (default: /tmp)
// Files: join-<state>-<w>x<h>.png at 390 × 844, 1024 × 768 and 1440 × 900 for the join
// screen (signed out; signed in waiting, full, counting down, running; the error views),
// the join-code sheet or dialog with a code half typed, the QR dialog and the friends
// sheet or dialog. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "app/features/screens/simulations/widgets/join/join_router_fixture.h"
#include "core/app/app_paths.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/simulations/widgets/join/join_code_input.h"
#include "features/screens/simulations/widgets/join/join_room_bottom_sheet.h"
#include "features/screens/simulations/widgets/lobby/invite_friend_row.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"
#include "features/screens/simulations/widgets/lobby/room_qr_dialog.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/async.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/rpc_calls.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

using namespace kelvra;

namespace {

// Set once in main before the first picture. shot() only joins a file name to it and QPixmap::save
// creates no folders, so a missing output folder shows up as a FAILED line for each picture.
QString g_out;

// Saves the top-level window that holds w, not w alone, so sheets and dialogs drawn over the page
// are in the picture. The size only names the file: state "waiting" at 390 × 844 gives
// join-waiting-390x844.png.
bool shot(QWidget *w, const QString &state, QSize size)
{
    // One pass is not enough, because handling an event can post further layout and paint events;
    // later passes pick those up before the grab.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QString path = QStringLiteral("%1/join-%2-%3x%4.png").arg(g_out, state).arg(size.width()).arg(size.height());
    const bool ok = w->window()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// An offset from this machine's clock as UTC text with milliseconds. A negative value lies in the
// past: isoIn(-300) is five minutes ago.
QString isoIn(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODateWithMs);
}

// Makes a follow b, in that direction only; friends need a second call with the ids swapped. True
// only when the backend answers 200.
bool follow(test::LocalSession &s, const QString &a, const QString &b)
{
    return test::callControl(s.backend().baseUrl(), "PUT", QStringLiteral("/__test/user_follow"),
                             Json{{"follower_id", a}, {"following_id", b}})
               .status
        == 200;
}

// One state at one size, in a world of its own.
bool render(const QString &state, int width)
{
    // Accounts, rooms and queued failures belong to this session and end with it. The service
    // singletons outlive it, which is why they are configured and reset by hand around each
    // picture.
    test::LocalSession session;
    if (!session.start())
        return false;
    // The service is shared by the whole process, and the backend of the picture before has been
    // stopped, so it has to be pointed at this session's edge address before any screen opens.
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    OlympiadsService::instance().resetForTests();
    const QSize size = test::screenSize(width);
    // The server clock moves before the room is hosted and started. Relative to this machine it
    // runs five minutes ahead for the countdown and, below, five minutes behind for the running
    // room.
    if (state == QLatin1String("countdown"))
        (void)session.setServerClock(isoIn(300));
    if (state == QLatin1String("running"))
        (void)session.setServerClock(isoIn(-300));
    // A full room has three seats: hugo, bia and caio take 3 of 3. The other states get eight
    // seats and one peer, so 2 of 8 are taken. The countdown and running states build on the full
    // room.
    const bool full = state == QLatin1String("full") || state == QLatin1String("countdown") || state == QLatin1String("running");
    const test::HostedRoom room = test::hostGroupRoom(session, "hugo", full ? 3 : 8, QStringLiteral("Revisão de Física · 2ª fase"));
    // Peers join by code and the screen's route contains it, so without one there is nothing to
    // draw.
    if (room.code.isEmpty())
        return false;
    const char *peers[] = {"bia", "caio"};
    for (int i = 0; i < (full ? 2 : 1); ++i) {
        const test::RoomPeer p = test::signUpRoomPeer(session, peers[i], QString::fromLatin1(peers[i]).toUpper());
        (void)test::roomPeerRpc(session, p, "join_room", Json{{"p_code", room.code}});
    }
    // Runs after the peers have joined and under the host's own account, with the server clock
    // already moved.
    if (state == QLatin1String("countdown") || state == QLatin1String("running"))
        (void)test::roomPeerRpc(session, room.host, "start_room", Json{{"p_room_id", room.roomId}});
    // For the two signed-out states nobody signs up, so the app opens without an account and ana
    // stays empty. Only the friends branch reads the id, and it has one.
    const QString ana = state == QLatin1String("signed-out") || state == QLatin1String("error-age-out")
                            ? QString()
                            : session.signUp(test::LocalSession::email("ana"));
    // Failures are queued before the fixture opens, since they apply to the next preview request.
    // The age refusal travels in the body of a 200 answer, while the offline case is a plain 503.
    if (state == QLatin1String("error-age") || state == QLatin1String("error-age-out"))
        (void)test::failNext(session, QStringLiteral("/edge/simulations/preview"), 200, Json{{"success", false}, {"error", "age_restricted"}});
    if (state == QLatin1String("error-offline"))
        (void)test::failNext(session, QStringLiteral("/edge/simulations/preview"), 503, Json{{"error", "down"}});

    // Created only once the room, the account and the queued failures are in place, so the app's
    // first requests already meet the wanted state.
    test::JoinRouterFixture fixture;
    if (!fixture.show(width))
        return false;
    bool ok = true;
    if (state.startsWith(QLatin1String("sheet"))) {
        // The sheet opens over a page, so the route has to have produced one before show() gets it
        // as its context.
        fixture.router->go(QStringLiteral("/simulations"));
        (void)test::waitUntil([&] { return fixture.page() != nullptr; }, 3000);
        // The task is not awaited; the code finds the open sheet by searching the widget tree.
        fireAndForget(JoinRoomBottomSheet::show(fixture.page()), "join sheet");
        JoinRoomBottomSheet *sheet = nullptr;
        (void)test::waitUntil([&] { return (sheet = fixture.nav->findChild<JoinRoomBottomSheet *>()) != nullptr; }, 3000);
        // Four characters, against the six of a code such as QQ00QQ below, leave the input partly
        // filled.
        if (sheet)
            sheet->input()->field()->setText(QStringLiteral("ab12"));
        // Without a sheet the picture counts as failed, instead of saving the bare page under this
        // name.
        ok = sheet && shot(fixture.nav.get(), state, size);
    } else if (state == QLatin1String("qr")) {
        fixture.router->go(QStringLiteral("/simulations"));
        (void)test::waitUntil([&] { return fixture.page() != nullptr; }, 3000);
        fireAndForget(RoomQrDialog::show(fixture.page(), QStringLiteral("Revisão de Física · 2ª fase"), room.code,
                                         session.backend().baseUrl().toString() + QStringLiteral("/simulations/join/") + room.code),
                      "qr");
        ok = shot(fixture.nav.get(), state, size);
    } else if (state == QLatin1String("friends")) {
        // Ana hosts a room of her own; four friends, one in it, one invited.
        SimulationRoomConfig config(SimulationType::olympiad, false);
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        config = config.copyWith({.olympiadId = list.value().first().id, .olympiadName = list.value().first().shortName,
                                  .title = QStringLiteral("Sala da Ana"), .questionCount = 5, .durationSeconds = 1800, .maxMembers = 8});
        // Created through the app's own service while Ana is signed in, which makes her the host.
        auto created = test::runTask(SimulationService::instance().createRoom(config));
        const QString roomId = created.value().data->roomId;
        // The new room is read back for its join code, which the first friend needs below.
        auto made = test::runTask(SimulationService::instance().getRoom(roomId));
        const QStringList names{"Beatriz Lima", "Caio Nunes", "Davi Rocha", "Eva Martins"};
        QStringList ids;
        for (int i = 0; i < names.size(); ++i) {
            // Handles run from amigo0 to amigo3. The username set below is the first name in lower
            // case: "Beatriz Lima" becomes "beatriz".
            const QByteArray handle = QStringLiteral("amigo%1").arg(i).toLatin1();
            const test::RoomPeer p = test::signUpRoomPeer(session, handle.constData(), names.at(i));
            (void)session.control(QStringLiteral("user_profile"),
                                  Json{{"user_id", p.id}, {"username", names.at(i).section(QLatin1Char(' '), 0, 0).toLower()}});
            // The order of ids follows names, so ids.at(1), invited after the loop, is Caio.
            // Beatriz, at index 0, joins the room instead.
            ids << p.id;
            (void)follow(session, p.id, ana);
            (void)follow(session, ana, p.id);
            if (i == 0)
                (void)test::roomPeerRpc(session, p, "join_room", Json{{"p_code", made.value()->code}});
        }
        (void)test::runTask(SimulationService::instance().inviteToRoom(roomId, {ids.at(1)}));
        fixture.router->go(QStringLiteral("/simulations"));
        (void)test::waitUntil([&] { return fixture.page() != nullptr; }, 3000);
        fireAndForget(InviteFriendsSheet::show(fixture.page(), roomId), "friends");
        // Waits for rows and not just for the sheet, as the tap below needs them.
        InviteFriendsSheet *sheet = nullptr;
        (void)test::waitUntil([&] { return (sheet = fixture.nav->findChild<InviteFriendsSheet *>()) && !sheet->rows().isEmpty(); }, 5000);
        // Eva has neither joined nor been invited, so her tap adds one more row state to the
        // picture. A missing sheet gives an empty list and the loop does nothing.
        for (InviteFriendRow *row : sheet ? sheet->rows() : QList<InviteFriendRow *>{}) {
            if (row->invitable().name == QLatin1String("Eva Martins"))
                row->onTap();
        }
        ok = sheet && shot(fixture.nav.get(), state, size);
    } else {
        // Only the unknown-code state uses a made-up code. The others open the hosted room, and
        // what they show comes from the backend state prepared above.
        fixture.router->go(QStringLiteral("/simulations/join/") + (state == QLatin1String("error-unknown") ? QStringLiteral("QQ00QQ") : room.code));
        JoinRoomScreen *screen = nullptr;
        (void)test::waitUntil([&] { return (screen = fixture.nav->findChild<JoinRoomScreen *>()) && !screen->showsLoading(); }, 5000);
        ok = screen && shot(fixture.nav.get(), state, size);
    }
    OlympiadsService::instance().resetForTests();
    session.stop();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed, because Qt picks its platform plugin
    // there. A value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    if (!test::loadJoinFonts())
        std::printf("fonts missing\n");
    // Held by a named local so that reduced motion lasts for the whole loop and not just this
    // statement.
    const ui::ScopedReducedMotion still;
    int failures = 0;
    for (const char *state : {"signed-out", "waiting", "full", "countdown", "running", "error-unknown", "error-age", "error-age-out",
                              "error-offline", "sheet", "qr", "friends"}) {
        // Twelve states at three widths make 36 pictures. A failure is counted and the loop goes
        // on, so one run reports them all.
        for (const int width : {390, 1024, 1440})
            failures += render(QString::fromLatin1(state), width) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
