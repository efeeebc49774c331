#pragma once
// A line stroked piece by piece with a gradient running left to right. The raster engine
// blends such a brush span by span through its generic path and hands every large batch of
// spans to its thread pool, which on one core costs more than the stroke itself; a plain
// colour it fills directly. So each piece is stroked in plain opaque colour into a kept
// image, that coverage is coloured from the gradient's colour at each device column (the
// same sums the engine does for a span), and the pieces are copied over the target.

#include <QList>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <optional>

class QImage;
class QPainterPath;
class QRectF;

namespace kelvra::ui::chart {

class StrokeLayer {
public:
    // bounds: a logical rectangle the whole stroke lies in, pen included. Pens whose
    // brush is not a horizontal linear gradient, painters that are not raster, not just
    // scaled and moved or not blending over the target, and very large bounds stroke on
    // the painter directly.
    StrokeLayer(QPainter &p, const QPen &pen, const QRectF &bounds);
    StrokeLayer(const StrokeLayer &) = delete;
    StrokeLayer &operator=(const StrokeLayer &) = delete;
    ~StrokeLayer();

    // Strokes piece, of which only the part inside within (logical) shows; the parts of
    // separate calls must not overlap.
    void stroke(const QPainterPath &piece, const QRectF &within);
    // Copies the stroked pieces over the painter (once; the destructor calls it too).
    void finish();

private:
    QPainter &m_painter;
    QPen m_pen;
    QImage *m_layer = nullptr;
    QImage m_colours;           // the brush's colour at each layer column (one row)
    std::optional<QPainter> m_layerPainter;
    QTransform m_toLayer;       // logical to layer pixels
    QPoint m_origin;            // the layer's pixel (0, 0) in device pixels
    QSize m_size;               // the part of the layer this stroke uses
    QList<QRect> m_pieces;      // layer rectangles painted so far
};

} // namespace kelvra::ui::chart
