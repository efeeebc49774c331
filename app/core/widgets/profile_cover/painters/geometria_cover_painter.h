#pragma once
// The "geometria" cover: ruler-and-compass equilateral triangles.

#include "core/widgets/profile_cover/profile_cover_painter.h"

namespace kelvra {

KELVRA_COVER_PAINTER(GeometriaCoverPainter);

} // namespace kelvra
