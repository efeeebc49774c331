/*
 * Draws a rounded badge that sizes itself to its icon and text. sizeHint() and paintEvent() walk
 * the same row, from left padding through icon and gap to the text, so a change to one needs the
 * same change in the other.
 */
#include "core/widgets/celebration_pill.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

CelebrationPill::CelebrationPill(const QString &text, CelebrationPillStyle style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(std::move(style)), m_font(ui::font(m_style.text))
{
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CelebrationPill::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    const qreal iconPart = m_style.icon ? m_style.iconSize + m_style.iconGap : 0;
    const qreal contentHeight = std::max(fm.height(), m_style.icon ? m_style.iconSize : 0.0);
    // With the default style the width is 14 + 15 + 5 + 14 = 48 plus the text's advance, or 28
    // plus the advance without an icon. The border adds nothing, as it is drawn inside the box.
    return {int(std::ceil(m_style.padding.left() + iconPart + fm.horizontalAdvance(m_text) + m_style.padding.right())),
            int(std::ceil(m_style.padding.top() + contentHeight + m_style.padding.bottom()))};
}

/*
    ╭────────────────────────────╮
    │ 14 [icon 15] 5 +15 XP   14 │   7 above and below; border 1.5 inside the box
    ╰────────────────────────────╯
*/
void CelebrationPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = m_style.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath shape;
    // A radius of half the height makes each end a half circle.
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QBrush fill = m_style.fill;
    // The new brush takes over the gradient alone, without any transform set on the style's brush,
    // and its fractions refer to the shape being filled.
    if (const QGradient *g = fill.gradient(); g && g->coordinateMode() == QGradient::ObjectMode)
        fill = QBrush(*g);
    p.fillPath(shape, fill);
    p.setPen(QPen(m_style.border, m_style.borderWidth));
    p.drawPath(shape);

    qreal x = m_style.padding.left();
    if (m_style.icon) {
        ui::IconGlyph{m_style.icon, m_style.iconSize, m_style.textColor}.paint(
            p, QRectF(x, (height() - m_style.iconSize) / 2, m_style.iconSize, m_style.iconSize));
        x += m_style.iconSize + m_style.iconGap;
    }
    p.setFont(m_font);
    p.setPen(m_style.textColor);
    // The text's rectangle runs on to the widget's right edge, so the right padding serves as
    // slack if the text comes out slightly wider than measured.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace kelvra

#include "moc_celebration_pill.cpp"
