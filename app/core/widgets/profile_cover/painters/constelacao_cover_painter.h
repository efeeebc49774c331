#pragma once
// The "constelacao" cover: a star field and a five-star cross.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(ConstelacaoCoverPainter);

} // namespace kelvra
