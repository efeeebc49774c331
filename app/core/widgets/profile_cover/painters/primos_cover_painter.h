#pragma once
// The "primos" cover: the number spiral drawn out cell by cell, its primes lit, the newest
// haloed. The spiral's cells and the prime flags are program-wide tables built on first use.

#include "core/widgets/profile_cover/profile_cover_painter.h"

#include <QPoint>
#include <vector>

namespace kelvra {

KELVRA_COVER_PAINTER(PrimosCoverPainter);

namespace primos_cover {
inline constexpr int kCells = 1089; // 33 × 33
// Cell k holds the number k + 1: a square spiral from (0, 0) to the right, turning clockwise.
[[nodiscard]] const std::vector<QPoint> &cells();
// Flag k: whether k + 1 is prime (a sieve over 0..1,090).
[[nodiscard]] const std::vector<bool> &primeFlags();
} // namespace primos_cover

} // namespace kelvra
