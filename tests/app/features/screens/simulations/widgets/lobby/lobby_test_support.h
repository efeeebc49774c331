#pragma once
// Helpers of the lobby tests: a room value built from a few settings, a window with a
// router around the lobby (the hub, the exam and profiles as labels naming their
// location, every location reached logged), the lobby's controller on manual timers,
// and the answers to the lobby's confirmation dialogs.

#include "app/features/screens/simulations/widgets/join/join_test_support.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/screens/simulation_wait_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/manual_timers.h"

#include <QLabel>
#include <memory>

namespace kelvra::test {

// A room of the given limit with settings; the rest as the table holds it by default.
inline SimulationRoom lobbyRoom(qint64 maxMembers, Json config = Json::object(), Json extra = Json::object())
{
    Json row{{"id", "sala-1"}, {"host_id", "host-1"}, {"code", "ABC123"}, {"title", "Sala de teste"}, {"status", "waiting"},
             {"max_members", maxMembers}, {"simulation_config", std::move(config)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row[it.key()] = it.value();
    return SimulationRoom::fromJson(row);
}

class LobbyFixture {
public:
    LobbyFixture()
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations"), .builder = label},
            Route{.path = QStringLiteral("/hoje"), .builder = label},
            Route{.path = QStringLiteral("/simulations/exam/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/profile/:username"), .builder = label},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = [this](const RouteState &s) -> QWidget * {
                      SimulationWaitScreenParts parts;
                      parts.controller.timers = &timers;
                      parts.controller.prefetch = [](const QStringList &) {};
                      return new SimulationWaitScreen(s.pathParameter(QStringLiteral("roomId")), parts);
                  }}};
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString()});
        QObject::connect(router.get(), &Router::locationChanged, router.get(), [this](const QString &l) { reached << l; });
        nav = std::make_unique<Navigator>(router.get());
    }
    ~LobbyFixture()
    {
        nav.reset();
        router.reset();
    }

    // The lobby of the room in a window of that width.
    SimulationWaitScreen *open(const QString &roomId, int width)
    {
        nav->resize(screenSize(width));
        nav->show();
        if (!QTest::qWaitForWindowExposed(nav.get()))
            return nullptr;
        router->go(QStringLiteral("/simulations/room/") + roomId);
        return screen();
    }
    [[nodiscard]] SimulationWaitScreen *screen() const { return qobject_cast<SimulationWaitScreen *>(router->currentPage()); }
    [[nodiscard]] int examsOpened() const
    {
        return int(std::count_if(reached.cbegin(), reached.cend(), [](const QString &l) { return l.startsWith(QLatin1String("/simulations/exam/")); }));
    }

    ManualTimers timers{true};
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    QStringList reached;
};

// A room of a newly signed-up "ana", signed in on the client, for maxMembers; its id,
// empty on failure.
inline QString ownLobbyRoom(LocalSession &session, qint64 maxMembers)
{
    if (session.signUp(LocalSession::email("ana")).isEmpty())
        return {};
    auto list = runTask(OlympiadsService::instance().getStudyList());
    if (!list.finished() || list.failed() || list.value().isEmpty())
        return {};
    const Olympiad &o = list.value().first();
    const auto config = SimulationRoomConfig(SimulationType::olympiad, maxMembers == 1)
                            .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 5, .maxMembers = maxMembers});
    auto r = runTask(SimulationService::instance().createRoom(config));
    if (!r.finished() || r.failed() || !r.value().isSuccess())
        return {};
    return r.value().data->roomId;
}

// A room of another host ("ana", four places) that the signed-in "bia" has joined.
inline HostedRoom joinedLobbyRoom(LocalSession &session)
{
    if (session.signUp(LocalSession::email("bia")).isEmpty())
        return {};
    HostedRoom hosted = hostGroupRoom(session, "ana", 4);
    auto joined = runTask(SimulationService::instance().joinRoom(hosted.code));
    if (hosted.roomId.isEmpty() || !joined.finished() || joined.failed() || !joined.value().isSuccess())
        return {};
    return hosted;
}

// The names on the member tiles shown, in order.
inline QStringList lobbyTileNames(SimulationWaitScreen *s)
{
    QStringList out;
    LobbyMemberRows *rows = s->desktopLayout() ? s->desktopLayout()->sidebar()->rows() : s->membersList()->rows();
    for (LobbyMemberTile *t : rows->tiles())
        out << t->member().displayName();
    return out;
}

// Waits for the lobby's confirmation and answers it: "escape" dismisses it, otherwise
// the button of that label is pressed. The dialog's title and message, or "no dialog".
inline QString answerLobbyDialog(QWidget *window, const QString &answer)
{
    if (!waitUntil([window] { return window->findChild<CustomDialog *>() != nullptr; }))
        return QStringLiteral("no dialog");
    auto *dialog = window->findChild<CustomDialog *>();
    (void)waitUntil([dialog] { return dialog->primaryButton()->isVisible(); });
    const QStringList texts{dialog->accessibleName(), dialog->accessibleDescription()};
    if (answer == QLatin1String("escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        CustomDialogButton *target =
            dialog->primaryButton()->accessibleName() == answer ? dialog->primaryButton() : dialog->secondaryButton();
        target->onPressed();
    }
    (void)waitUntil([window] { return window->findChild<CustomDialog *>() == nullptr; });
    return texts.join(QStringLiteral(" | "));
}

} // namespace kelvra::test
