#pragma once
// The exam screen in a window with a router, over a started solo room of the local backend
// (ExamRoomFixture), on the fixture's manual timers: every timer of the screen and of its
// controller moves only when the test advances them. The other simulation paths are
// labels naming their location, and every location the router is asked for is logged;
// with `takes` false no navigation away from the exam succeeds (the router keeps it).
// With Hub::real the exam lies under the application's own hub page, as in the route
// table: a go to the exam builds the hub beneath it, and leaving lands on it.

#include "exam_room_fixture.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QLabel>
#include <memory>

namespace kelvra::test {

class ExamScreenFixture {
public:
    enum class Hub { label, real };

    explicit ExamScreenFixture(ExamRoomFixture &room, bool takes = true, Hub hub = Hub::label) : m_room(room)
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        const auto exam = [this](const RouteState &s) -> QWidget * {
            return new SimulationExamScreen(s.pathParameter(QStringLiteral("roomId")), parts());
        };
        std::vector<Route> routes;
        if (hub == Hub::real) {
            routes.push_back(Route{.path = QStringLiteral("/simulations"),
                                   .builder = [](const RouteState &) -> QWidget * { return new SimulationsScreen; },
                                   .routes = {Route{.path = QStringLiteral("exam/:roomId"), .builder = exam}}});
            routes.push_back(Route{.path = QStringLiteral("/hoje"), .builder = label});
        } else {
            routes.push_back(Route{.path = QStringLiteral("/simulations/exam/:roomId"), .builder = exam});
            if (takes) {
                for (const char *path : {"/simulations/results/:roomId", "/simulations/waiting-results/:roomId", "/simulations", "/hoje"})
                    routes.push_back(Route{.path = QString::fromLatin1(path), .builder = label});
            }
        }
        RouterConfig config{.routes = routes,
                            .onUnmatched = [this](const RouteState &failed) {
                                asked << failed.uri.path();
                                return QString();
                            },
                            .initialLocation = QString()};
        router = std::make_unique<Router>(config);
        QObject::connect(router.get(), &Router::locationChanged, router.get(), [this](const QString &l) {
            if (!l.startsWith(QLatin1String("/simulations/exam/")))
                asked << l;
        });
        nav = std::make_unique<Navigator>(router.get());
    }
    ~ExamScreenFixture()
    {
        nav.reset();
        router.reset();
    }

    SimulationExamScreenParts parts()
    {
        SimulationExamScreenParts p;
        p.timers = &m_room.timers;
        p.controller = m_room.parts();
        p.prefetch = [this](const QStringList &urls) { prefetched << urls; };
        return p;
    }

    // Opens the exam of the fixture's room at that window size.
    SimulationExamScreen *open(QSize size = {390, 844})
    {
        nav->resize(size);
        nav->show();
        router->go(QStringLiteral("/simulations/exam/") + m_room.roomId);
        return screen();
    }
    [[nodiscard]] SimulationExamScreen *screen() const { return nav->findChild<SimulationExamScreen *>(); }
    // Waits until the load has ended one way or another.
    bool loaded() const
    {
        return waitUntil([this] {
            SimulationExamScreen *s = screen();
            return !s || (!s->isLoading() || s->errorView());
        }, 10000);
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    QStringList asked;      // locations reached, and those no route could show
    QStringList prefetched; // figure addresses handed to the prefetcher

private:
    ExamRoomFixture &m_room;
};

} // namespace kelvra::test
