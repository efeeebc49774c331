#pragma once
// The "fracoes" cover: bars of equivalent fractions.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(FracoesCoverPainter);

} // namespace kelvra
