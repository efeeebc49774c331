#pragma once
// Haptic feedback after an answer: a medium impact for a right one, a plain vibration
// otherwise; a selection click when a choice toggles. Desktops have no actuator, so the desktop back end does nothing; tests
// install a recording one.

#include "platform/system/seam.h"

namespace kelvra::system {

class Haptics : public Seam<Haptics> {
public:
    [[nodiscard]] static Haptics &desktop();
    virtual void mediumImpact() = 0;
    virtual void vibrate() = 0;
    virtual void selectionClick() {}
};

} // namespace kelvra::system
