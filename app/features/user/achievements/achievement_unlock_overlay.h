#pragma once
// Application-wide overlay: the unlock toasts of achievements, above its child. Until its
// feature lands it shows the child unchanged.

#include "core/widgets/single_child_host.h"

namespace kelvra {

class AchievementUnlockOverlay : public SingleChildHost {
    Q_OBJECT
public:
    explicit AchievementUnlockOverlay(QWidget *child, QWidget *parent = nullptr) : SingleChildHost(parent)
    {
        setObjectName(QStringLiteral("AchievementUnlockOverlay"));
        setChild(child);
    }
};

} // namespace kelvra
