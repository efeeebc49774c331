#pragma once
// Application-wide overlay: the one-time dialog about features unlocked by the user's age, above its child. Until its
// feature lands it shows the child unchanged.

#include "core/widgets/single_child_host.h"

namespace kelvra {

class AgeUnlockOverlay : public SingleChildHost {
    Q_OBJECT
public:
    explicit AgeUnlockOverlay(QWidget *child, QWidget *parent = nullptr) : SingleChildHost(parent)
    {
        setObjectName(QStringLiteral("AgeUnlockOverlay"));
        setChild(child);
    }
};

} // namespace kelvra
