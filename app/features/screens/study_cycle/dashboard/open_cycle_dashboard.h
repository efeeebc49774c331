#pragma once
// The way into the cycle dashboard from the cycle screens: "/ciclo-de-estudos/dashboard"
// on the 12-week range, filtered to one group when one is given. Completes when the
// dashboard closes (at once when the context has no router).

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

[[nodiscard]] QString cycleDashboardLocation(const std::optional<QString> &groupId);
QCoro::Task<> openCycleDashboard(QWidget *context, std::optional<QString> groupId = std::nullopt);

} // namespace kelvra
