#pragma once
// The "probabilidade" cover: a bean machine and its bell curve.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(ProbabilidadeCoverPainter);

} // namespace kelvra
