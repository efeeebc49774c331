#pragma once
// The "meridianos" cover: a tilted globe spinning into place.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(MeridianosCoverPainter);

} // namespace kelvra
