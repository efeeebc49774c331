#pragma once
// The "lua" cover: the phases of the moon in a row.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(LuaCoverPainter);

} // namespace kelvra
