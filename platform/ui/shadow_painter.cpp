#include "platform/ui/shadow_painter.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvra::ui {

namespace {

// A blur radius as a Gaussian deviation, the usual conversion for CSS-like box shadows.
qreal sigmaFor(qreal blur)
{
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

qreal reachOf(qreal blur)
{
    return std::ceil(sigmaFor(blur) * 3);
}

// One pass of a box blur of width 2r+1 along rows (or columns) of an 8-bit alpha image.
void boxBlur(QImage &image, int r, bool horizontal)
{
    if (r <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // Raw access: scanLine() checks for a shared copy on every call.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const qsizetype lineStep = horizontal ? stride : 1;
    const qsizetype pixelStep = horizontal ? 1 : stride;
    std::vector<uchar> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        uchar *base = bits + l * lineStep;
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = base[i * pixelStep];
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? line[std::size_t(i)] : 0;
        const int window = 2 * r + 1;
        for (int i = 0; i < length; ++i) {
            base[i * pixelStep] = uchar(sum / window);
            const int out = i - r;
            const int in = i + r + 1;
            sum -= (out >= 0) ? line[std::size_t(out)] : 0;
            sum += (in < length) ? line[std::size_t(in)] : 0;
        }
    }
}

QImage renderShadow(QSizeF shapeSize, qreal radius, const ShadowSpec &shadow, qreal dpr)
{
    const qreal reach = reachOf(shadow.blur);
    const QSizeF logical(shapeSize.width() + 2 * (reach + shadow.spread), shapeSize.height() + 2 * (reach + shadow.spread));
    QImage alpha(QSize(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr))),
                 QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        const QRectF body(reach, reach, shapeSize.width() + 2 * shadow.spread, shapeSize.height() + 2 * shadow.spread);
        path.addRoundedRect(body, std::max<qreal>(0, radius + shadow.spread), std::max<qreal>(0, radius + shadow.spread));
        p.fillPath(path, Qt::black);
    }
    blurAlpha(alpha, sigmaFor(shadow.blur) * dpr);
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(shadow.color.color());
    {
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

struct Key {
    int w, h, radius, blur, spread;
    QRgb color;
    int dpr;
    friend bool operator==(const Key &, const Key &) = default;
};

size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.w, k.h, k.radius, k.blur, k.spread, k.color, k.dpr);
}

// Pixel budget of cached shadows (about 16 MB).
constexpr int kCacheCost = 4 * 1024 * 1024;

} // namespace

void blurAlpha(QImage &alpha, qreal sigma)
{
    // Three box blurs approximate the Gaussian.
    const int box = int(std::round(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0)));
    const int r = std::max(0, (box - 1) / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, r, true);
        boxBlur(alpha, r, false);
    }
}

QMarginsF shadowMargins(const ShadowSpec &shadow)
{
    const qreal reach = reachOf(shadow.blur) + shadow.spread;
    return QMarginsF(std::max<qreal>(0, reach - shadow.dx), std::max<qreal>(0, reach - shadow.dy),
                     std::max<qreal>(0, reach + shadow.dx), std::max<qreal>(0, reach + shadow.dy));
}

void paintShadow(QPainter &painter, const QRectF &shape, qreal radius, const ShadowSpec &shadow)
{
    if (qAlpha(shadow.color.argb) == 0 || shape.isEmpty())
        return;
    static QCache<Key, QImage> cache(kCacheCost);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The picture is blurred once in the opaque colour and drawn at the colour's opacity:
    // a glow fading in or out is one blur, not one per frame.
    ShadowSpec opaque = shadow;
    opaque.color = shadow.color.withAlpha(1);
    const qreal opacity = qAlpha(shadow.color.argb) / 255.0;
    // Keys in 1/100 px so fractional sizes of a transition do not collide.
    const auto q = [](qreal v) { return int(std::round(v * 100)); };
    const Key key{q(shape.width()), q(shape.height()), q(radius), q(shadow.blur), q(shadow.spread), opaque.color.argb, q(dpr)};
    const qreal reach = reachOf(shadow.blur) + shadow.spread;
    const QPointF at(shape.left() + shadow.dx - reach, shape.top() + shadow.dy - reach);
    const qreal was = painter.opacity();
    painter.setOpacity(was * opacity);
    QImage *image = cache.object(key);
    if (!image) {
        image = new QImage(renderShadow(shape.size(), radius, opaque, dpr));
        const int cost = std::max(1, int(image->sizeInBytes() / 4));
        if (!cache.insert(key, image, cost)) {
            // Larger than the whole budget: draw it uncached.
            painter.drawImage(at, renderShadow(shape.size(), radius, opaque, dpr));
            painter.setOpacity(was);
            return;
        }
    }
    painter.drawImage(at, *image);
    painter.setOpacity(was);
}

} // namespace kelvra::ui
