#pragma once
// The "parabolas" cover: a fan of parabolas opening one after another.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(ParabolasCoverPainter);

} // namespace kelvra
