#pragma once
// The "curvas" cover: contour lines of two hills.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(CurvasCoverPainter);

} // namespace kelvra
