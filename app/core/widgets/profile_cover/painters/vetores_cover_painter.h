#pragma once
// The "vetores" cover: a staggered grid of arrows that turn, left to right, from pointing
// right into the direction of the field of two opposite vortices.

#include "core/widgets/profile_cover/profile_cover_painter.h"

#include <QPointF>

namespace kelvra {

KELVRA_COVER_PAINTER(VetoresCoverPainter);

namespace vetores_cover {
// The field at a point given in fractions of the cover.
[[nodiscard]] QPointF field(QPointF p);
} // namespace vetores_cover

} // namespace kelvra
