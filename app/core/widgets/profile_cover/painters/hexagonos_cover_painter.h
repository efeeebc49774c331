#pragma once
// The "hexagonos" cover: a hexagonal lattice growing in from the top right.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(HexagonosCoverPainter);

} // namespace kelvra
