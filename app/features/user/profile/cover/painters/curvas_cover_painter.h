#pragma once
// The "curvas" cover: contour lines of two hills.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(CurvasCoverPainter);

} // namespace kelvra
