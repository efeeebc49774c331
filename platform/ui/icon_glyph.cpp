/*
 * Draws a single font character as an icon, either straight through a painter or into a pixmap for
 * a QIcon. paint(), icon() and exists() all take their font from iconFaceFont(), so the check and
 * the drawing use the same face.
 */
#include "platform/ui/icon_glyph.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QPixmap>
#include <QPainter>
#include <QRawFont>
#include <QtMath>

namespace kelvra::ui {

QFont iconFaceFont(qreal px, IconFace face)
{
    if (face == IconFace::lucide)
        return iconFont(px);
    QFont f = iconFont(px);
    f.setFamily(QString::fromLatin1(AwesomeFontFamily));
    f.setWeight(face == IconFace::faSolid ? QFont::Black : QFont::Normal);
    return f;
}

QIcon IconGlyph::icon() const
{
    const int px = qCeil(size);
    // The size is rounded up to whole pixels: 15.5 gives 16, a pixmap of 32 by 32 that is still
    // painted in 16 by 16 coordinates.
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
    const QFont f = iconFaceFont(size, face);
    // With an ascent of 20, a descent of 4 and the box's centre at y 12, the baseline lands at 12
    // + 8 = 20 and the em square spans 0 to 24.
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
    const QFont f = iconFaceFont(size, face);
    // QFontInfo reports the family actually matched. A different name means a substitute was
    // chosen, whose glyphs would say nothing about the icon font.
    if (QFontInfo(f).family().compare(f.family(), Qt::CaseInsensitive) != 0)
        return false;
    return QRawFont::fromFont(f).supportsCharacter(codePoint);
}

} // namespace kelvra::ui
