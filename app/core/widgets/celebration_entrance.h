#pragma once
// The entrances of the celebration dialogs' items: after a delay, a linear fade in over
// its own length, together with a slide up (a fraction of the item's height) and a scale
// on their own curve and length.

#include "platform/ui/entrance_effect.h"

namespace kelvra {

[[nodiscard]] ui::EntranceSpec celebrationEntrance(std::chrono::milliseconds delay, std::chrono::milliseconds fade,
                                                   std::chrono::milliseconds motion = std::chrono::milliseconds(0),
                                                   QEasingCurve curve = QEasingCurve::OutCubic, qreal slide = 0,
                                                   qreal scale = 1);

} // namespace kelvra
