#pragma once
// A window with a router for the result tests: the results on their path (the screen
// itself, or a page holding only the next steps), and the places the results lead to as
// labels naming their location. Every location the router reaches is logged.

#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/widgets/results/result_next_steps.h"
#include "core/router/home_routes.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace kelvra::test {

// The next steps wired to the real services, as the screen wires them.
inline ResultNextStepsHooks realNextStepsHooks()
{
    ResultNextStepsHooks h;
    h.rematch = [](QString roomId) { return SimulationResultsController::rematch(std::move(roomId)); };
    h.practice = [](QString roomId) { return SimulationResultsController::practice(std::move(roomId)); };
    h.forgetListPages = [] { SimulationResultsController::forgetListPages(); };
    h.go = [](QWidget *context, const QString &location) { goFrom(context, location); };
    h.push = [](QWidget *context, const QString &location) { pushFrom(context, location); };
    return h;
}

class ResultRouterFixture {
public:
    // Without a next-steps result the results path builds the screen; a transition moves
    // the pages as the application's router does.
    explicit ResultRouterFixture(std::optional<SimulationResultModel> nextStepsOnly = std::nullopt, PageTransitionPtr transition = {})
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations"), .builder = label},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations/history/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations/waiting-results/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations/results/:roomId/gabarito"), .builder = label},
            Route{.path = QStringLiteral("/simulations/results/:roomId"), .builder = [nextStepsOnly](const RouteState &s) -> QWidget * {
                      const QString room = s.pathParameter(QStringLiteral("roomId"));
                      if (!nextStepsOnly) {
                          const bool fromWaiting =
                              s.extra.toMap().value(QString::fromLatin1(SimulationResultsScreen::kFromWaitingKey)).toBool();
                          return new SimulationResultsScreen(room, fromWaiting);
                      }
                      auto *page = new QWidget;
                      auto *col = new QVBoxLayout(page);
                      col->addWidget(new ResultNextSteps(*nextStepsOnly, room, realNextStepsHooks()));
                      col->addStretch(1);
                      return page;
                  }}};
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString(), .defaultTransition = std::move(transition)});
        QObject::connect(router.get(), &Router::locationChanged, router.get(), [this](const QString &l) { reached << l; });
        nav = std::make_unique<Navigator>(router.get());
    }
    ~ResultRouterFixture()
    {
        nav.reset();
        router.reset();
    }

    bool show(QSize size)
    {
        nav->resize(size);
        nav->show();
        return QTest::qWaitForWindowExposed(nav.get());
    }
    [[nodiscard]] QWidget *page() const { return router->currentPage(); }
    template<typename T>
    [[nodiscard]] T *find() const
    {
        QWidget *top = router->currentPage();
        if (!top)
            return nullptr;
        // The page itself (a route that builds the screen bare) or one of its children.
        if (auto *self = qobject_cast<T *>(top))
            return self;
        return top->findChild<T *>();
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    QStringList reached;
};

} // namespace kelvra::test
