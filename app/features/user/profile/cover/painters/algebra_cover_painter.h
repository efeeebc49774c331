#pragma once
// The "algebra" cover: three cubic curves and their roots.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(AlgebraCoverPainter);

} // namespace kelvra
