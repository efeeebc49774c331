#pragma once
// The "trigonometria" cover: the unit circle unrolling into a sine wave.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(TrigonometriaCoverPainter);

} // namespace kelvra
