/*
 * Paints a repeated mark by rendering it once into an image and copying that image to each anchor.
 * The caller's key from markKey is extended with scale, subpixel position and render hints, then
 * looked up in a cache kept per thread; a miss calls draw and stores the result. Painters that
 * cannot take a plain pixel copy call draw directly for each anchor.
 */
#include "platform/ui/chart_mark_cache.h"

#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace kelvra::ui::chart {

namespace {
// Each image is inserted at cost 1, so this limit counts images, not bytes.
constexpr int kMarkCacheImages = 512;
constexpr qreal kMarkPhaseSteps = 16;   // positions kept within one device pixel
constexpr int kMarkPad = 1;

QCache<QByteArray, QImage> &markCache()
{
    thread_local QCache<QByteArray, QImage> cache(kMarkCacheImages);
    return cache;
}
} // namespace

QByteArray markKey(char kind, std::initializer_list<qreal> sizes, std::initializer_list<QRgba64> colors)
{
    // Values are appended as raw bytes without separators, so marks of different shape need
    // different kinds to keep their keys apart.
    QByteArray key(1, kind);
    key.reserve(int(1 + sizes.size() * sizeof(qreal) + colors.size() * sizeof(quint64)));
    for (qreal v : sizes)
        key.append(reinterpret_cast<const char *>(&v), sizeof v);
    for (QRgba64 c : colors) {
        const quint64 raw = c;
        key.append(reinterpret_cast<const char *>(&raw), sizeof raw);
    }
    return key;
}

void paintCachedMark(QPainter &p, const QByteArray &key, QPointF anchor, const QRectF &bounds,
                     const std::function<void(QPainter &)> &draw)
{
    paintCachedMarks(p, key, {anchor}, bounds, draw);
}

void paintCachedMarks(QPainter &p, const QByteArray &key, const QList<QPointF> &anchors, const QRectF &bounds,
                      const std::function<void(QPainter &)> &draw)
{
    const QTransform device = p.deviceTransform();
    // A copy matches the drawn shape only without rotation or mirroring, and its transparent
    // pixels leave the target alone only under SourceOver.
    const bool copyable = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster &&
                          device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0 &&
                          p.compositionMode() == QPainter::CompositionMode_SourceOver && bounds.isValid();
    if (!copyable) {
        for (QPointF anchor : anchors) {
            p.save();
            p.translate(anchor);
            draw(p);
            p.restore();
        }
        return;
    }
    const qreal sx = device.m11(), sy = device.m22();
    // The image's pixel (0, 0) sits at device offset origin from the anchor's pixel.
    const QPoint origin(int(std::floor(bounds.left() * sx)) - kMarkPad, int(std::floor(bounds.top() * sy)) - kMarkPad);
    // Bounds from -5 to 5 at scale 1.5 start at -8 - 1 = -9 and need 8 + 9 + 2 = 19 pixels.
    const QSize size(int(std::ceil(bounds.right() * sx)) - origin.x() + 2 * kMarkPad,
                     int(std::ceil(bounds.bottom() * sy)) - origin.y() + 2 * kMarkPad);
    const int hints = p.renderHints().toInt();
    QByteArray full = key;
    // Device pixels: without the world transform, and without the device's own scale.
    p.save();
    p.resetTransform();
    // Cancels what remains of the device transform after the reset, so one unit is one device
    // pixel and images are copied unscaled.
    p.setTransform(p.deviceTransform().inverted());
    for (QPointF anchor : anchors) {
        const QPointF at = device.map(anchor);
        const QPointF whole(std::floor(at.x()), std::floor(at.y()));
        // A position of 10.3 splits into 10 and 5/16. Rounding can yield a full 1, which the
        // padding absorbs.
        const QPointF phase(std::round((at.x() - whole.x()) * kMarkPhaseSteps) / kMarkPhaseSteps,
                            std::round((at.y() - whole.y()) * kMarkPhaseSteps) / kMarkPhaseSteps);
        const qreal placed[] = {sx, sy, phase.x(), phase.y(), qreal(hints)};
        // Drops the previous anchor's suffix while keeping the caller's key.
        full.truncate(key.size());
        full.append(reinterpret_cast<const char *>(placed), sizeof placed);
        QImage *image = markCache().object(full);
        if (!image) {
            image = new QImage(size, QImage::Format_ARGB32_Premultiplied);
            image->fill(Qt::transparent);
            QPainter ip(image);
            ip.setRenderHints(QPainter::RenderHints(hints));
            // Translation comes before scaling because phase and origin are in device pixels,
            // while draw works in logical units.
            ip.translate(phase - QPointF(origin));
            ip.scale(sx, sy);
            draw(ip);
            ip.end();
            // The cache takes ownership here. The pointer stays valid for the copy below because a
            // cost of 1 fits the limit and nothing else is inserted before it.
            markCache().insert(full, image, 1);
        }
        p.drawImage(whole.toPoint() + origin, *image);
    }
    p.restore();
}

} // namespace kelvra::ui::chart
