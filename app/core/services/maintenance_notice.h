#pragma once
// The pre-notice of an upcoming maintenance window, offered when the home shell is
// entered, once per notice band (the tracker keeps the marks): a dialog from 600 px
// wide, a bottom sheet below. Its headline and scope line are worded here.

#include "core/services/maintenance_feature.h"
#include "core/services/maintenance_status.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

class QWidget;

namespace kelvra {

class MaintenanceNotice {
public:
    static constexpr int kDialogFrom = 600;

    // Shows the notice over context's window when one is due; whether it showed something.
    // The mark is written before anything is drawn, so a notice is never shown twice.
    static QCoro::Task<bool> maybeShow(QWidget *context);

    // "Manutenção amanhã às 14h".
    [[nodiscard]] static QString headline(const MaintenanceWindow &window, const QDateTime &now);
    // "os Simulados ficam fora do ar por cerca de 2 horas. O resto do app continua funcionando."
    [[nodiscard]] static QString scopeLine(const MaintenanceWindow &window, const QList<MaintenanceFeature> &features);
};

} // namespace kelvra
