#include "platform/ui/icon_glyph.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

namespace kelvra::ui {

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
