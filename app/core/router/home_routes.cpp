/*
 * Maps tab indices to locations and navigates through the router found from a widget, doing
 * nothing when there is none.
 */
#include "core/router/home_routes.h"

#include "platform/async/async.h"
#include "platform/router/router.h"

#include <array>

namespace kelvra {

namespace {
// Takes the push task by value, so its own frame owns it until the push completes.
QCoro::Task<> awaitPushed(QCoro::Task<QVariant> push)
{
    (void)co_await std::move(push);
}
} // namespace

QString homeTabPath(int index)
{
    static const std::array<const char *, 5> paths{"/hoje", "/praticar", "/liga", "/eu", "/debug"};
    // Index 7 or -1 gives "/hoje".
    if (index < 0 || index >= int(paths.size()))
        return QString::fromLatin1(paths.front());
    return QString::fromLatin1(paths.at(std::size_t(index)));
}

void pushFrom(QWidget *context, const QString &location)
{
    if (Router *router = Router::of(context))
        fireAndForget(awaitPushed(router->push(location)), "home push");
}

void goFrom(QWidget *context, const QString &location)
{
    if (Router *router = Router::of(context))
        router->go(location);
}

} // namespace kelvra
