#pragma once
// The "malha" cover: graph paper with a glow in the top right.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(MalhaCoverPainter);

} // namespace kelvra
