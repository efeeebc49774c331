#pragma once
// The "grafos" cover: a random graph with a highlighted route.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(GrafosCoverPainter);

} // namespace kelvra
