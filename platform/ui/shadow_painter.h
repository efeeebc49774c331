#pragma once
// Soft drop shadows under rounded shapes. The blurred image is made once per shadow and
// pixel ratio (and per size for shapes too small to slice) and then reused, so a
// paintEvent only draws a cached image.

#include "platform/ui/tokens.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QImage;
class QPainter;

namespace kelvra::ui {

// Draws the shadow of the rounded rectangle `shape` (not the shape itself).
void paintShadow(QPainter &painter, const QRectF &shape, qreal radius, const ShadowSpec &shadow);

// The whole shadow picture of a shape of that size, uncut and uncached: its top left is the
// shape's top left less the shadow's margins (without the offset).
[[nodiscard]] QImage renderShadow(QSizeF shapeSize, qreal radius, const ShadowSpec &shadow, qreal dpr);

// Blurs an 8-bit alpha image in place with three box passes each way, which approximate
// a Gaussian of that deviation (in the image's pixels).
void blurAlpha(QImage &alpha, qreal sigma);

// How far a shadow reaches beyond its shape on each side: widgets that draw their own
// shadow grow their geometry by this much.
[[nodiscard]] QMarginsF shadowMargins(const ShadowSpec &shadow);

} // namespace kelvra::ui
