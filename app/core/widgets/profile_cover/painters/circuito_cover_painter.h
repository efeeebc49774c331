#pragma once
// The "circuito" cover: the traces, pads and vias of a circuit board.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(CircuitoCoverPainter);

} // namespace kelvra
