#pragma once
// The "ondas" cover: two-source interference: fronts, crossings and the bisector.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(OndasCoverPainter);

} // namespace kelvra
