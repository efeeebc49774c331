#pragma once
// The "grafos" cover: a random graph with a highlighted route.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(GrafosCoverPainter);

} // namespace kelvra
