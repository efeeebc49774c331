/*
 * Builds the dashboard's route and pushes it on the router found from the calling widget.
 */
#include "features/screens/study_cycle/dashboard/open_cycle_dashboard.h"

#include "core/models/query_component.h"
#include "platform/router/router.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

QString cycleDashboardLocation(const std::optional<QString> &groupId)
{
    QString location = QStringLiteral("/ciclo-de-estudos/dashboard?range=12");
    // The id is encoded so that a character such as & or = in it can't start another query
    // parameter.
    if (groupId)
        location += QStringLiteral("&group=") + encodeQueryComponent(*groupId);
    return location;
}

QCoro::Task<> openCycleDashboard(QWidget *context, std::optional<QString> groupId)
{
    Router *router = context ? Router::of(context) : nullptr;
    if (!router)
        co_return;
    (void)co_await router->push(cycleDashboardLocation(groupId));
}

} // namespace kelvra
