#include "features/screens/simulations/widgets/answer_key/answer_key_stamps.h"

#include "platform/ui/tokens.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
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

bool copiesExactly(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return painter.transform().type() <= QTransform::TxTranslate && dpr == std::floor(dpr)
           && painter.transform().dx() == std::floor(painter.transform().dx())
           && painter.transform().dy() == std::floor(painter.transform().dy());
}

const QImage &stamp(QPainter &painter, QSize size, const QString &key, const std::function<void(QPainter &)> &draw)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString fullKey = key + QLatin1Char('@') + QString::number(dpr);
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
    const qreal dpr = tile.devicePixelRatio();
    const auto src = [dpr](int x, int y, int w, int h) { return QRectF(x * dpr, y * dpr, w * dpr, h * dpr); };
    const int x0 = box.left();
    const int y0 = box.top();
    const int x1 = box.left() + box.width() - corner;
    const int y1 = box.top() + box.height() - corner;
    const int midW = box.width() - 2 * corner;
    const int midH = box.height() - 2 * corner;
    // Corners.
    painter.drawImage(QRectF(x0, y0, corner, corner), tile, src(0, 0, corner, corner));
    painter.drawImage(QRectF(x1, y0, corner, corner), tile, src(corner + 1, 0, corner, corner));
    painter.drawImage(QRectF(x0, y1, corner, corner), tile, src(0, corner + 1, corner, corner));
    painter.drawImage(QRectF(x1, y1, corner, corner), tile, src(corner + 1, corner + 1, corner, corner));
    // Edges.
    painter.drawImage(QRectF(x0 + corner, y0, midW, corner), tile, src(corner, 0, 1, corner));
    painter.drawImage(QRectF(x0 + corner, y1, midW, corner), tile, src(corner, corner + 1, 1, corner));
    painter.drawImage(QRectF(x0, y0 + corner, corner, midH), tile, src(0, corner, corner, 1));
    painter.drawImage(QRectF(x1, y0 + corner, corner, midH), tile, src(corner + 1, corner, corner, 1));
    // Inside.
    painter.fillRect(QRect(x0 + corner, y0 + corner, midW, midH), fill);
}

} // namespace kelvra::answer_key
