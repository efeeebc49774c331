#pragma once
// The "algebra" cover: three cubic curves and their roots.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(AlgebraCoverPainter);

} // namespace kelvra
