#pragma once
// The "tempo" cover: a timeline with eras, ticks and events.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(TempoCoverPainter);

} // namespace kelvra
