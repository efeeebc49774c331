#pragma once
// The "pendulos" cover: a pendulum wave.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(PendulosCoverPainter);

} // namespace kelvra
