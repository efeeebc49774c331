#pragma once
// Small marks a chart repeats (a dot, a dashed grid row) drawn once into an image and
// then copied: a copy costs a fraction of antialiasing the shape again.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgba64>
#include <functional>
#include <initializer_list>

class QPainter;

namespace kelvra::ui::chart {

// A cache key from a mark's kind and the sizes and colours it is drawn with.
QByteArray markKey(char kind, std::initializer_list<qreal> sizes, std::initializer_list<QRgba64> colors);

// Draws the mark that draw paints around anchor (within bounds, given relative to
// anchor) from an image kept under key, made at the painter's scale and at the anchor's
// position within a device pixel (to a sixteenth), so the copy covers the same pixels as
// the shape would. Painters that are not raster, not just scaled and moved, or not
// blending over the target get the shape drawn directly. key names everything draw
// depends on besides the anchor.
void paintCachedMark(QPainter &p, const QByteArray &key, QPointF anchor, const QRectF &bounds,
                     const std::function<void(QPainter &)> &draw);
// The same mark at each of anchors, in order (the painter's state is set up once).
void paintCachedMarks(QPainter &p, const QByteArray &key, const QList<QPointF> &anchors, const QRectF &bounds,
                      const std::function<void(QPainter &)> &draw);

} // namespace kelvra::ui::chart
