#pragma once
// Small pictures of the answer key's rows drawn once per look and pixel ratio and then
// copied: a screenful repaints a dozen rows whose badges, pills, icons and card corners
// repeat, and each fresh antialiased shape or shaped text costs far more than a copy.
//
// A stamp is drawn into a transparent image of its logical size with its origin at the
// image's top-left corner, and copied with that corner on a whole pixel, so a copy shows
// exactly what drawing in place at that pixel would show.

#include <QColor>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace kelvra::answer_key {

// Copies the stamp named key (size in logical pixels) with its top-left at `at`, drawing
// it first with draw when this look at the painter's pixel ratio is not kept yet. Under a
// rotating or scaling painter, or one that does not paint pixels (a printer, a picture),
// draw paints in place instead.
void paintStamp(QPainter &painter, QPoint at, QSize size, const QString &key, const std::function<void(QPainter &)> &draw);

// A rounded card of `box` (whole pixels) with an opaque fill and a hairline border, as
// drawRoundedRect on the box inset by half a pixel draws it: the corners and edges come
// from one stamp of the corner's size and the inside is one plain fill.
void paintCardBox(QPainter &painter, const QRect &box, int radius, const QColor &fill, const QColor &border);

} // namespace kelvra::answer_key
