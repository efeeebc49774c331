#pragma once
// A window with a router for the joining tests: the join screen on its own path (with
// the parts a test gives), the hub as a plain page, and the lobby and sign-in as labels
// naming their location. Every location the router reaches is logged.

#include "features/screens/simulations/screens/join_room_screen.h"
#include "join_test_support.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QLabel>
#include <memory>

namespace kelvra::test {

class JoinRouterFixture {
public:
    explicit JoinRouterFixture(JoinRoomScreenParts parts = {})
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations"), .builder = label},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/auth"), .builder = label},
            Route{.path = QStringLiteral("/simulations/join/:code"), .builder = [parts](const RouteState &s) -> QWidget * {
                      return new JoinRoomScreen(s.pathParameter(QStringLiteral("code")), parts);
                  }}};
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString()});
        QObject::connect(router.get(), &Router::locationChanged, router.get(), [this](const QString &l) { reached << l; });
        nav = std::make_unique<Navigator>(router.get());
    }
    ~JoinRouterFixture()
    {
        nav.reset();
        router.reset();
    }

    bool show(int width)
    {
        nav->resize(screenSize(width));
        nav->show();
        return QTest::qWaitForWindowExposed(nav.get());
    }
    [[nodiscard]] QWidget *page() const { return router->currentPage(); }

    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    QStringList reached;
};

} // namespace kelvra::test
