#pragma once
// Maintenance windows, read by the router, the splash and the root. This form holds no
// status: nothing is ever under maintenance until the service lands.

#include "core/services/maintenance_feature.h"

#include <QCoroTask>
#include <QObject>

namespace kelvra {

class MaintenanceService : public QObject {
    Q_OBJECT
public:
    static MaintenanceService &instance();
    QCoro::Task<> refresh(bool force = false, bool bustEdgeCache = false);
    // Cached status first, then a live refresh bounded to 6 s (2 s with a cached status).
    QCoro::Task<> initializeOnSplash();
    [[nodiscard]] bool isFullyDown() const { return false; }
    [[nodiscard]] bool isFeatureDown(MaintenanceFeature) const { return false; }

Q_SIGNALS:
    void changed();
};

} // namespace kelvra
