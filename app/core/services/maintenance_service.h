#pragma once
// Maintenance windows, read by the router, the splash and the root. This form holds no
// status: nothing is ever under maintenance until the service lands.

#include <QCoroTask>
#include <QObject>

namespace kelvra {

class MaintenanceService : public QObject {
    Q_OBJECT
public:
    static MaintenanceService &instance();
    QCoro::Task<> refresh(bool force = false, bool bustEdgeCache = false);
    [[nodiscard]] bool isFullyDown() const { return false; }

Q_SIGNALS:
    void changed();
};

} // namespace kelvra
