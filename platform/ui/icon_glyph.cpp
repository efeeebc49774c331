#include "platform/ui/icon_glyph.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QPixmap>
#include <QPainter>
#include <QRawFont>
#include <QtMath>

namespace kelvra::ui {

QIcon IconGlyph::icon() const
{
    const int px = qCeil(size);
    QPixmap pixmap(px * 2, px * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, px, px));
    painter.end();
    return QIcon(pixmap);
}

void IconGlyph::paint(QPainter &painter, const QRectF &box) const
{
    if (codePoint == 0 || size <= 0 || color.alpha() == 0)
        return;
    const QFont f = iconFont(size);
    const QFontMetricsF metrics(f, painter.device());
    const QString text = QString::fromUcs4(&codePoint, 1);
    const qreal advance = metrics.horizontalAdvance(text);
    // The em square (ascent over descent) centred on the box's centre.
    const QPointF baseline(box.center().x() - advance / 2, box.center().y() + (metrics.ascent() - metrics.descent()) / 2);
    painter.save();
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(baseline, text);
    painter.restore();
}

bool IconGlyph::exists() const
{
    const QFont f = iconFont(size);
    if (QFontInfo(f).family().compare(QLatin1String(IconFontFamily), Qt::CaseInsensitive) != 0)
        return false;
    return QRawFont::fromFont(f).supportsCharacter(codePoint);
}

} // namespace kelvra::ui
