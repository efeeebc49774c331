#pragma once
// The "gabarito" cover: an answer sheet whose bubbles are marked in reading order.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(GabaritoCoverPainter);

} // namespace kelvra
