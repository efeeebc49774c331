#pragma once
// The "tempo" cover: a timeline with eras, ticks and events.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(TempoCoverPainter);

} // namespace kelvra
