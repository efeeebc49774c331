#pragma once
// The "pendulos" cover: a pendulum wave.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(PendulosCoverPainter);

} // namespace kelvra
