#pragma once
// The "parabolas" cover: a fan of parabolas opening one after another.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(ParabolasCoverPainter);

} // namespace kelvra
