#pragma once
// The history page of a room opened through the app's route table, as the router builds
// it, in a window of the given size.

#include "core/router/safe_back_guard.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "platform/router/route_table.h"
#include "shell/app_routes.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

namespace kelvra::test {

struct HistoryPageOpened {
    std::unique_ptr<QWidget> window;
    SimulationHistoryScreen *screen = nullptr;
};

inline HistoryPageOpened openHistoryPage(const QString &room, QSize size)
{
    static const RouteTable table(appRoutes());
    const Resolution res = table.resolve(QStringLiteral("/simulations/history/") + room, {});
    HistoryPageOpened o;
    o.window = std::make_unique<QWidget>();
    o.window->resize(size);
    QWidget *page = res.matches.back().route->builder(res.matches.back().state);
    page->setParent(o.window.get());
    page->setGeometry(QRect(QPoint(0, 0), size));
    QWidget *inner = page;
    if (auto *guard = qobject_cast<SafeBackGuard *>(page))
        inner = guard->child();
    o.screen = qobject_cast<SimulationHistoryScreen *>(inner);
    o.window->show();
    QCoreApplication::processEvents();
    return o;
}

} // namespace kelvra::test
