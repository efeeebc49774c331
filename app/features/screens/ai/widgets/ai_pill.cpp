/*
 * Measures and paints a one-line label with an optional icon before it. sizeHint and paintEvent
 * add up the same padding, icon and gap, so a change in one needs the same change in the other.
 */
#include "features/screens/ai/widgets/ai_pill.h"

#include "platform/ui/accessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kPillIconGap = 4;
} // namespace

AiPill::AiPill(QString text, AiPillStyle style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(style), m_font(ui::font(style.text))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_text);
}

QSize AiPill::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    // A text 40 wide with padding 8 and an icon of 11 gives 40 + 16 + 11 + 4 = 71.
    qreal w = fm.horizontalAdvance(m_text) + 2 * m_style.padH;
    if (m_style.icon)
        w += m_style.iconPx + kPillIconGap;
    // iconPx counts even without an icon, so pills of one style are equally tall with or without
    // it.
    const qreal h = std::max(fm.height(), m_style.iconPx) + 2 * m_style.padV;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void AiPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius beyond half the height is capped there, giving round ends.
    const qreal r = std::min(m_style.radius, box.height() / 2);
    p.setPen(m_style.border.alpha() ? QPen(m_style.border, ui::space::Hairline) : QPen(Qt::NoPen));
    p.setBrush(m_style.fill);
    p.drawRoundedRect(box, r, r);
    qreal x = m_style.padH;
    if (m_style.icon) {
        ui::IconGlyph::of(*m_style.icon, m_style.iconPx, m_style.iconColor)
            .paint(p, QRectF(x, (height() - m_style.iconPx) / 2, m_style.iconPx, m_style.iconPx));
        x += m_style.iconPx + kPillIconGap;
    }
    p.setFont(m_font);
    p.setPen(m_style.textColor);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace kelvra

#include "moc_ai_pill.cpp"
