#pragma once
// Application-wide overlay: the strip shown while a maintenance window is imminent, above its child. Until its
// feature lands it shows the child unchanged.

#include "core/widgets/single_child_host.h"

namespace kelvra {

class MaintenanceCountdownBanner : public SingleChildHost {
    Q_OBJECT
public:
    explicit MaintenanceCountdownBanner(QWidget *child, QWidget *parent = nullptr) : SingleChildHost(parent)
    {
        setObjectName(QStringLiteral("MaintenanceCountdownBanner"));
        setChild(child);
    }
};

} // namespace kelvra
