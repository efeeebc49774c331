/*
 * Paints a filled, outlined rounded rectangle by copying a ready image out of a static table,
 * drawing that image first when the table lacks it. A painter that scales, rotates or shears skips
 * the table and draws the shape directly, because a copied bitmap would have to be resampled. The
 * table has no lock, so calls belong on one thread.
 */
#include "features/user/profile/widgets/boards/board_box_painter.h"

#include "platform/ui/tokens.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kBoxCacheLimit = 48;

QImage drawBox(QSize size, qreal radius, const QColor &fill, const QColor &border, qreal dpr)
{
    // Rounded up so that a fractional ratio cuts off no edge: 101 wide at 1.25 is 126.25, stored
    // as 127 pixels.
    QImage image(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border.alpha() > 0 ? QPen(border, ui::space::Hairline) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // The half-unit inset keeps an outline one unit wide wholly inside the image instead of half
    // outside it.
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return image;
}
} // namespace

void paintBoardBox(QPainter &painter, const QRect &box, qreal radius, const QColor &fill, const QColor &border)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (box.isEmpty())
        return;
    if (painter.transform().type() > QTransform::TxTranslate) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, ui::space::Hairline));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.restore();
        return;
    }
    static QHash<QString, QImage> boxes;
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(radius)
                            .arg(fill.rgba(), 0, 16)
                            .arg(border.rgba(), 0, 16)
                            .arg(dpr);
    auto it = boxes.find(key);
    if (it == boxes.end()) {
        // At the limit the whole table goes, not just the oldest entry: the 49th distinct key
        // empties it and is then stored alone.
        if (boxes.size() >= kBoxCacheLimit)
            boxes.clear();
        it = boxes.insert(key, drawBox(box.size(), radius, fill, border, dpr));
    }
    painter.drawImage(box.topLeft(), *it);
}

} // namespace kelvra
