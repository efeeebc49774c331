#pragma once
// Application-wide overlay: the level-up dialog when the profile reports a level-up, above its child. Until its
// feature lands it shows the child unchanged.

#include "core/widgets/single_child_host.h"

namespace kelvra {

class LevelUpOverlay : public SingleChildHost {
    Q_OBJECT
public:
    explicit LevelUpOverlay(QWidget *child, QWidget *parent = nullptr) : SingleChildHost(parent)
    {
        setObjectName(QStringLiteral("LevelUpOverlay"));
        setChild(child);
    }
};

} // namespace kelvra
