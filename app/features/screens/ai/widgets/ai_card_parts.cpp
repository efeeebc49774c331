/*
 * Paints three small card widgets by hand, without child widgets or Qt layouts. The icon box is
 * fixed in size and the button in height, while the note box derives its height from the width it
 * is offered. Measuring and painting in the note box share one text block and the same inset
 * formula, so the two must change together. The button's busy state is set at construction and
 * drives its cursor, enabled state, colour and spinner.
 */
#include "features/screens/ai/widgets/ai_card_parts.h"

#include "platform/ui/accessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kNoteIconGap = ui::space::Px8;
constexpr qreal kCardButtonSpinner = 14;
constexpr int kCardButtonGap = ui::space::Px8;
constexpr auto kCardButtonSpin = std::chrono::milliseconds(900);
} // namespace

AiIconBox::AiIconBox(ui::IconRef icon, qreal side, qreal iconPx, QColor iconColor, QColor fill, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_side(side), m_iconPx(iconPx), m_iconColor(iconColor), m_fill(fill)
{
    setFixedSize(int(side), int(side));
}

void AiIconBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()), ui::radius::Px8, ui::radius::Px8);
    ui::IconGlyph::of(m_icon, m_iconPx, m_iconColor).paint(p, QRectF(rect()));
}

AiNoteBox::AiNoteBox(const QString &text, Style style, QWidget *parent)
    : QWidget(parent), m_style(style), m_block(text, style.text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
}

qreal AiNoteBox::textLeft() const
{
    return m_style.pad + m_style.iconPx + kNoteIconGap;
}

int AiNoteBox::heightForWidth(int width) const
{
    // The text gets what is left after both pads, the icon and the gap: at width 240 with pad 10
    // and icon 14 that is 206 less the gap. The floor of 1 keeps the layout width positive in a
    // very narrow box.
    const qreal h = m_block.layout(std::max<qreal>(1, width - textLeft() - m_style.pad));
    return int(std::ceil(std::max(h, m_style.iconPx))) + 2 * m_style.pad;
}

QSize AiNoteBox::sizeHint() const
{
    return {240, heightForWidth(240)};
}

void AiNoteBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_style.border.alpha() ? QPen(m_style.border, ui::space::Hairline) : QPen(Qt::NoPen));
    p.setBrush(m_style.fill);
    p.drawRoundedRect(box, ui::radius::Px10, ui::radius::Px10);
    // The block may still be laid out for another width, since sizeHint and heightForWidth use the
    // same mutable m_block, so it is laid out again for the real width before painting.
    m_block.layout(std::max<qreal>(1, width() - textLeft() - m_style.pad));
    // Centres the icon on the first line instead of the whole paragraph: 12 px text at line height
    // 1.4 gives 16.8, so a 14 px icon starts 1.4 below the pad. A smaller line height in the style
    // counts as 1.2.
    const qreal firstLine = m_style.text.px * std::max<qreal>(m_style.text.lineHeight, 1.2);
    ui::IconGlyph::of(m_style.icon, m_style.iconPx, m_style.color)
        .paint(p, QRectF(m_style.pad, m_style.pad + (firstLine - m_style.iconPx) / 2, m_style.iconPx, m_style.iconPx));
    m_block.paint(p, QPointF(textLeft(), m_style.pad), m_style.color);
}

AiCardButton::AiCardButton(QString label, Style style, bool busy, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_style(style), m_busy(busy), m_onTap(std::move(onTap))
{
    setFixedHeight(style.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_label);
    setEnabled(!busy);
    onPressed = [this] {
        if (!m_busy && m_onTap)
            m_onTap();
    };
    if (busy)
        m_spin.start([this] { update(); }, 0, 1, kCardButtonSpin, {.easing = QEasingCurve::Linear, .loop = true});
}

void AiCardButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_busy ? m_style.busyFill : m_style.fill;
    if (!m_busy && isPressed())
        fill = fill.darker(110);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), m_style.radius, m_style.radius);
    const QFont f = ui::font(m_style.text);
    const qreal textW = QFontMetricsF(f).horizontalAdvance(m_label);
    const qreal lead = m_busy ? kCardButtonSpinner : m_style.iconPx;
    const qreal total = lead + kCardButtonGap + textW;
    qreal x = (width() - total) / 2;
    const QRectF leadBox(x, (height() - lead) / 2, lead, lead);
    if (m_busy) {
        p.setPen(QPen(m_style.content, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, and a negative start lies clockwise: at
        // 0.25 it is -1440, or -90 degrees, with a constant span of 270. The box is inset by 1,
        // half the 2 px pen, so the stroke stays inside it.
        p.drawArc(leadBox.adjusted(1, 1, -1, -1), int(-m_spin.value() * 360 * 16), 270 * 16);
    } else {
        ui::IconGlyph::of(m_style.icon, m_style.iconPx, m_style.content).paint(p, leadBox);
    }
    x += lead + kCardButtonGap;
    p.setFont(f);
    p.setPen(m_style.content);
    p.drawText(QRectF(x, 0, textW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace kelvra

#include "moc_ai_card_parts.cpp"
