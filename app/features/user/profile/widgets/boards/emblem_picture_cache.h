#pragma once
// Emblem pictures shared by the shelf and the emblem picker: an unlocked achievement's
// medallion at a side and pixel ratio, drawn once per look (tier, icon, icon colour) and
// then copied, so reopening the picker or repainting the shelf draws no hexagon again.

#include "core/models/achievement.h"

#include <QImage>

namespace kelvra {

// The medallion of a (unlocked look) in a square image of that side, at the pixel ratio.
[[nodiscard]] const QImage &emblemPicture(const Achievement &a, int side, qreal dpr);
// Benchmarks: forget every picture, to time a first drawing.
void clearEmblemPictures();

} // namespace kelvra
