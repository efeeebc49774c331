#pragma once
// The "helice" cover: a double helix with its rungs.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(HeliceCoverPainter);

} // namespace kelvra
