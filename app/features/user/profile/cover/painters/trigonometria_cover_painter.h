#pragma once
// The "trigonometria" cover: the unit circle unrolling into a sine wave.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(TrigonometriaCoverPainter);

} // namespace kelvra
