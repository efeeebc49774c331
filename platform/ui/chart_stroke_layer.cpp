/*
 * Strokes pieces of a line into an image kept per thread, colours them column by column and copies
 * them to the painter at the end. The constructor decides whether the layer applies; an engaged
 * m_layerPainter marks that it does, and without it stroke draws straight on the painter. Each
 * stroke clears, draws and colours its own rectangle and records it, and finish copies those
 * rectangles and releases the image for the next layer on the thread.
 */
#include "platform/ui/chart_stroke_layer.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>

namespace kelvra::ui::chart {

namespace {
constexpr qint64 kStrokeLayerMaxPixels = qint64(4096) * 2048;

struct StrokeLayerImage {
    QImage image;
    bool inUse = false;
};

// One image per thread, so no lock is needed; inUse sends a second layer opened meanwhile to
// direct drawing.
StrokeLayerImage &strokeLayerImage()
{
    thread_local StrokeLayerImage kept;
    return kept;
}

// A linear gradient in the painter's own coordinates whose colour changes only along x.
bool strokeLayerAlongX(const QBrush &brush)
{
    if (brush.style() != Qt::LinearGradientPattern || brush.transform().type() > QTransform::TxScale)
        return false;
    const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
    return g->coordinateMode() == QGradient::LogicalMode && g->start().y() == g->finalStop().y();
}

// The engine's own product of a premultiplied colour and a coverage (0 to 255).
inline QRgb strokeLayerTimes(QRgb colour, uint coverage)
{
    // Spreads the four channels into 16-bit lanes, so one multiplication scales them all without
    // carrying into a neighbour.
    quint64 t = ((quint64(colour) | (quint64(colour) << 24)) & 0x00ff00ff00ff00ffULL) * coverage;
    // Divides each lane by 255 with rounding: channel 200 at coverage 128 is 25600, and (25600 +
    // 100 + 128) >> 8 gives 100.
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(uint(t) | uint(t >> 24));
}
} // namespace

StrokeLayer::StrokeLayer(QPainter &p, const QPen &pen, const QRectF &bounds) : m_painter(p), m_pen(pen)
{
    const QTransform device = p.deviceTransform();
    StrokeLayerImage &kept = strokeLayerImage();
    // A positive scale without rotation keeps the gradient constant down each device column, which
    // the single row of colours relies on.
    const bool layered = !kept.inUse && strokeLayerAlongX(pen.brush()) && bounds.isValid() && p.paintEngine() &&
                         p.paintEngine()->type() == QPaintEngine::Raster && device.type() <= QTransform::TxScale &&
                         device.m11() > 0 && device.m22() > 0 && p.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!layered)
        return;
    const QRect area = device.mapRect(bounds).toAlignedRect();
    if (area.isEmpty() || qint64(area.width()) * area.height() > kStrokeLayerMaxPixels)
        return;
    // The image only grows. Its old or uninitialised pixels do no harm, since stroke clears a
    // rectangle before using it.
    if (kept.image.width() < area.width() || kept.image.height() < area.height())
        kept.image = QImage(std::max(kept.image.width(), area.width()), std::max(kept.image.height(), area.height()),
                            QImage::Format_ARGB32_Premultiplied);
    kept.inUse = true;
    m_layer = &kept.image;
    m_origin = area.topLeft();
    m_size = area.size();
    // Device mapping first, then the shift: with an area starting at device (100, 40), that pixel
    // becomes layer (0, 0).
    m_toLayer = device * QTransform::fromTranslate(-m_origin.x(), -m_origin.y());
    m_colours = QImage(area.width(), 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter row(&m_colours);
        row.setCompositionMode(QPainter::CompositionMode_Source);
        QBrush brush = pen.brush();
        // Moves the gradient into layer pixels, so entry x of the row is the colour for layer
        // column x.
        brush.setTransform(brush.transform() * m_toLayer);
        row.fillRect(QRect(0, 0, area.width(), 1), brush);
    }
    m_layerPainter.emplace(m_layer);
    m_layerPainter->setRenderHints(p.renderHints());
}

StrokeLayer::~StrokeLayer()
{
    finish();
}

void StrokeLayer::stroke(const QPainterPath &piece, const QRectF &within)
{
    if (!m_layerPainter) {
        m_painter.save();
        // Narrows a clip the caller already set instead of replacing it.
        if (within.isValid())
            m_painter.setClipRect(within, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        m_painter.strokePath(piece, m_pen);
        m_painter.restore();
        return;
    }
    // The layer pixels this piece may touch: its pen's reach with the edge's smoothing,
    // within the given columns (whole pixels on a strip's edges, so pieces never share one).
    const qreal reach = m_pen.widthF() / 2 + 2 / std::min(m_toLayer.m11(), m_toLayer.m22());
    const QRect touched = m_toLayer.mapRect(piece.controlPointRect().adjusted(-reach, -reach, reach, reach)).toAlignedRect();
    QRect limit(QPoint(0, 0), m_size);
    if (within.isValid()) {
        const QRectF w = m_toLayer.mapRect(within);
        // Strips sharing an edge round it alike: at 10.4 the left one ends at column 9 and the
        // right one starts at 10. The 1e6 limits keep huge rectangles within int.
        limit &= QRect(QPoint(int(std::round(std::max(w.left(), -1e6))), int(std::floor(std::max(w.top(), -1e6)))),
                       QPoint(int(std::round(std::min(w.right(), 1e6))) - 1, int(std::ceil(std::min(w.bottom(), 1e6))) - 1));
    }
    const QRect r = touched & limit;
    if (r.isEmpty())
        return;
    // Leftover alpha would be read as coverage below. Clearing also wipes any earlier piece under
    // r, hence the rule that pieces must not overlap.
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(m_layer->scanLine(y)) + r.left(), r.width(), QRgb(0));
    QPainter &q = *m_layerPainter;
    // The clip is set in layer pixels, so the logical transform has to wait until after it.
    q.resetTransform();
    q.setClipRect(r);
    q.setTransform(m_toLayer);
    QPen coverage = m_pen;
    coverage.setBrush(Qt::black);
    q.strokePath(piece, coverage);
    // Opaque black left the coverage in alpha: colour it from the gradient's column.
    const QRgb *colours = reinterpret_cast<const QRgb *>(m_colours.constScanLine(0));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(m_layer->scanLine(y));
        // Pixels without coverage stay transparent, and full coverage takes the colour unchanged.
        for (int x = r.left(); x <= r.right(); ++x)
            if (const uint a = qAlpha(line[x]))
                line[x] = a == 255 ? colours[x] : strokeLayerTimes(colours[x], a);
    }
    m_pieces.append(r);
}

void StrokeLayer::finish()
{
    if (!m_layerPainter)
        return;
    // Ends painting on the layer before it is read as a source; a second finish, or the destructor
    // after one, then returns early.
    m_layerPainter.reset();
    // Device pixels: without the world transform, and without the device's own scale.
    m_painter.save();
    m_painter.resetTransform();
    // With the world transform reset, what remains is the device's own scale; at a ratio of 2 its
    // inverse halves units, so one unit is one device pixel.
    m_painter.setTransform(m_painter.deviceTransform().inverted());
    for (const QRect &r : std::as_const(m_pieces))
        m_painter.drawImage(m_origin + r.topLeft(), *m_layer, r);
    m_painter.restore();
    m_pieces.clear();
    // Released only after the copy, as another layer on this thread may then overwrite the image.
    strokeLayerImage().inUse = false;
}

} // namespace kelvra::ui::chart
