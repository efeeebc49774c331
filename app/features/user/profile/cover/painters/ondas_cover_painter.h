#pragma once
// The "ondas" cover: two-source interference: fronts, crossings and the bisector.

#include "features/user/profile/cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(OndasCoverPainter);

} // namespace kelvra
