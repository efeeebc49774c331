#pragma once
// The "fracoes" cover: bars of equivalent fractions.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(FracoesCoverPainter);

} // namespace kelvra
