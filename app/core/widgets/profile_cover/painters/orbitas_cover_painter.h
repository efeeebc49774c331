#pragma once
// The "orbitas" cover: five tilted orbits drawn in around a glowing centre.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(OrbitasCoverPainter);

} // namespace kelvra
