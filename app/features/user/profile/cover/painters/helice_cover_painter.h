#pragma once
// The "helice" cover: a double helix with its rungs.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(HeliceCoverPainter);

} // namespace kelvra
