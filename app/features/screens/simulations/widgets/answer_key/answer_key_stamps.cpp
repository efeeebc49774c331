#include "features/screens/simulations/widgets/answer_key/answer_key_stamps.h"

#include "platform/ui/tokens.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

namespace kelvra::answer_key {

namespace {
// Badges carry their question's number, so a 180-question key keeps about 200 looks.
constexpr int kStampLimit = 320;

QHash<QString, QImage> &stamps()
{
    static QHash<QString, QImage> kept;
    return kept;
}

// Copies only onto pixels: a printer or a recorded picture gets the shapes themselves.
bool copiesExactly(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
           && painter.transform().type() <= QTransform::TxTranslate && dpr == std::floor(dpr)
           && painter.transform().dx() == std::floor(painter.transform().dx())
           && painter.transform().dy() == std::floor(painter.transform().dy());
}

const QImage &stamp(QPainter &painter, QSize size, const QString &key, const std::function<void(QPainter &)> &draw)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString fullKey = key + QLatin1Char('@') + QString::number(qRound(dpr * 100));
    QHash<QString, QImage> &kept = stamps();
    auto it = kept.find(fullKey);
    if (it != kept.end())
        return *it;
    if (kept.size() >= kStampLimit)
        kept.clear();
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    return *kept.insert(fullKey, std::move(image));
}
} // namespace

void paintStamp(QPainter &painter, QPoint at, QSize size, const QString &key, const std::function<void(QPainter &)> &draw)
{
    if (size.isEmpty())
        return;
    if (!copiesExactly(painter)) {
        painter.save();
        painter.translate(at);
        draw(painter);
        painter.restore();
        return;
    }
    painter.drawImage(at, stamp(painter, size, key, draw));
}

void paintCardBox(QPainter &painter, const QRect &box, int radius, const QColor &fill, const QColor &border)
{
    // The corner tile holds the whole arc and its antialiased edge; one more pixel in the
    // middle of the stamp is the straight edge that is stretched along each side.
    const int corner = radius + 1;
    const int side = 2 * corner + 1;
    const auto drawBox = [radius, &fill, &border](QPainter &p, const QRectF &r) {
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    };
    if (box.width() < side || box.height() < side || fill.alpha() != 255 || !copiesExactly(painter)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        drawBox(painter, QRectF(box));
        painter.restore();
        return;
    }
    const QString key = QStringLiteral("card/%1/%2/%3").arg(radius).arg(fill.rgba(), 0, 16).arg(border.rgba(), 0, 16);
    const QImage &tile = stamp(painter, QSize(side, side), key, [&](QPainter &p) { drawBox(p, QRectF(0, 0, side, side)); });
    const int dpr = int(tile.devicePixelRatio());
    const int x0 = box.left();
    const int y0 = box.top();
    const int x1 = box.left() + box.width() - corner;
    const int y1 = box.top() + box.height() - corner;
    // Corners: plain copies.
    const auto src = [dpr](int x, int y, int w, int h) { return QRect(x * dpr, y * dpr, w * dpr, h * dpr); };
    painter.drawImage(QPoint(x0, y0), tile, src(0, 0, corner, corner));
    painter.drawImage(QPoint(x1, y0), tile, src(corner + 1, 0, corner, corner));
    painter.drawImage(QPoint(x0, y1), tile, src(0, corner + 1, corner, corner));
    painter.drawImage(QPoint(x1, y1), tile, src(corner + 1, corner + 1, corner, corner));
    // Edges: each device pixel line along an edge is one colour, so the few lines of the
    // border are plain fills of the stamp's middle line and the rest is the fill (a
    // stretched copy would be a slow scaling blit). Drawn in device pixels.
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr) * painter.worldTransform());
    const auto colourAt = [&tile](int x, int y) { return QColor::fromRgba(qUnpremultiply(tile.pixel(x, y))); };
    const int depth = corner * dpr;
    const int mid = corner * dpr; // the stamp's middle device line
    const int last = side * dpr - 1;
    const QRect dev(x0 * dpr, y0 * dpr, box.width() * dpr, box.height() * dpr);
    const int inner = corner * dpr;
    int topDepth = 0, bottomDepth = 0, leftDepth = 0, rightDepth = 0;
    for (int i = 0; i < depth; ++i) {
        const QColor top = colourAt(mid, i);
        if (top == fill)
            break;
        painter.fillRect(QRect(dev.left() + inner, dev.top() + i, dev.width() - 2 * inner, 1), top);
        topDepth = i + 1;
    }
    for (int i = 0; i < depth; ++i) {
        const QColor bottom = colourAt(mid, last - i);
        if (bottom == fill)
            break;
        painter.fillRect(QRect(dev.left() + inner, dev.bottom() - i, dev.width() - 2 * inner, 1), bottom);
        bottomDepth = i + 1;
    }
    for (int i = 0; i < depth; ++i) {
        const QColor left = colourAt(i, mid);
        if (left == fill)
            break;
        painter.fillRect(QRect(dev.left() + i, dev.top() + inner, 1, dev.height() - 2 * inner), left);
        leftDepth = i + 1;
    }
    for (int i = 0; i < depth; ++i) {
        const QColor right = colourAt(last - i, mid);
        if (right == fill)
            break;
        painter.fillRect(QRect(dev.right() - i, dev.top() + inner, 1, dev.height() - 2 * inner), right);
        rightDepth = i + 1;
    }
    // Inside: the band between the top and bottom borders and the one between the sides.
    painter.fillRect(QRect(dev.left() + inner, dev.top() + topDepth, dev.width() - 2 * inner, dev.height() - topDepth - bottomDepth), fill);
    painter.fillRect(QRect(dev.left() + leftDepth, dev.top() + inner, dev.width() - leftDepth - rightDepth, dev.height() - 2 * inner), fill);
    painter.restore();
}

} // namespace kelvra::answer_key
