#include "platform/ui/shadow_painter.h"

#include "platform/async/memory_relief.h"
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

} // namespace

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

namespace {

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

// The stretched middle of a sliced shadow, in logical pixels.
constexpr qreal kSliceMiddle = 2;

// How far from each end of a side the shadow still changes along it: the rounded corner
// and the blur's reach on both sides of where the straight side begins.
qreal sliceCorner(qreal radius, const ShadowSpec &shadow)
{
    const qreal reach = reachOf(shadow.blur);
    return std::ceil(2 * reach + shadow.spread + std::max<qreal>(0, radius + shadow.spread)) + 1;
}

// The picture over target in nine pieces: corners of `corner` device pixels as they are,
// the sides and the middle stretched from the picture's middle.
void drawSliced(QPainter &painter, const QRectF &target, const QImage &image, int corner, qreal dpr)
{
    const int w = image.width();
    const int h = image.height();
    const qreal xs[] = {0, qreal(corner), qreal(w - corner), qreal(w)};
    const qreal ys[] = {0, qreal(corner), qreal(h - corner), qreal(h)};
    const qreal c = corner / dpr;
    const qreal tx[] = {target.left(), target.left() + c, target.right() - c, target.right()};
    const qreal ty[] = {target.top(), target.top() + c, target.bottom() - c, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF from(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            const QRectF to(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            if (from.isEmpty() || to.isEmpty())
                continue;
            // The middle lies wholly inside the shape, beyond the blur's reach: one solid
            // colour, and filling it costs far less than stretching an image over a dialog.
            if (row == 1 && col == 1)
                painter.fillRect(to, image.pixelColor(w / 2, h / 2));
            else
                painter.drawImage(to, image, from);
        }
    }
}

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
    [[maybe_unused]] static const bool relieved = (memory_relief::add([] { cache.clear(); }), true);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The picture is blurred once in the opaque colour and drawn at the colour's opacity:
    // a glow fading in or out is one blur, not one per frame.
    ShadowSpec opaque = shadow;
    opaque.color = shadow.color.withAlpha(1);
    const qreal opacity = qAlpha(shadow.color.argb) / 255.0;
    const qreal reach = reachOf(shadow.blur) + shadow.spread;
    const QRectF target(shape.left() + shadow.dx - reach, shape.top() + shadow.dy - reach, shape.width() + 2 * reach,
                        shape.height() + 2 * reach);
    // Along a straight side the shadow is the same at every point more than the blur's reach
    // away from the corners: a shape large enough is drawn from the shadow of the smallest
    // such shape, its corners as they are and its middle stretched, so cards of every size
    // share one blur.
    const qreal corner = sliceCorner(radius, shadow);
    const bool sliced =
        dpr >= 1 && target.width() >= 2 * corner + kSliceMiddle && target.height() >= 2 * corner + kSliceMiddle;
    const QSizeF rendered = sliced ? QSizeF(2 * corner + kSliceMiddle - 2 * reach, 2 * corner + kSliceMiddle - 2 * reach)
                                   : shape.size();
    // Keys in 1/100 px so fractional sizes of a transition do not collide.
    const auto q = [](qreal v) { return int(std::round(v * 100)); };
    const Key key{q(rendered.width()), q(rendered.height()), q(radius), q(shadow.blur), q(shadow.spread), opaque.color.argb, q(dpr)};
    const qreal was = painter.opacity();
    painter.setOpacity(was * opacity);
    QImage *image = cache.object(key);
    if (!image) {
        image = new QImage(renderShadow(rendered, radius, opaque, dpr));
        const int cost = std::max(1, int(image->sizeInBytes() / 4));
        if (!cache.insert(key, image, cost)) {
            // Larger than the whole budget: draw it uncached.
            painter.drawImage(target.topLeft(), renderShadow(rendered, radius, opaque, dpr));
            painter.setOpacity(was);
            return;
        }
    }
    if (sliced)
        drawSliced(painter, target, *image, int(std::ceil(corner * dpr)), dpr);
    else
        painter.drawImage(target.topLeft(), *image);
    painter.setOpacity(was);
}

} // namespace kelvra::ui
