/*
 * Draws a dialog button as a rounded box with its icon and label centred together, and measures
 * the room they take. applyScale turns the base sizes below into the window's sizes; it has to run
 * before the measuring methods if they are to give scaled results, since they read the label's
 * font and the stored icon size and paddings. A resize only refits the label to the new width.
 * Pressing animates a single scale value that paintEvent reads, so the shrink never touches the
 * widget's geometry.
 */
#include "core/widgets/custom_dialog_button.h"

#include "core/utils/responsive.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kLabelSize = 14;
constexpr qreal kCustomDialogButtonIconSize = 18;
constexpr qreal kPadH = 20;
constexpr qreal kPadV = 14;
constexpr qreal kPressedScale = 0.95;
constexpr qreal kOutline = 1.5;

ui::TextStyle labelStyle(qreal px)
{
    return {px, ui::FontWeight::SemiBold, 0.5};
}
} // namespace

CustomDialogButton::CustomDialogButton(QString label, char32_t icon, bool primary, bool destructive, QWidget *parent)
    : ui::Pressable(parent), m_labelText(std::move(label)), m_icon(icon),
      m_look(destructive ? Look::Destructive : (primary ? Look::Filled : Look::Outlined))
{
    // Reads m_labelText, since the initialiser list has already moved from label.
    m_label = ui::TextBlock(m_labelText, labelStyle(kLabelSize));
    m_label.setMaxLines(1);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_labelText);
}

void CustomDialogButton::applyScale(const Responsive &r)
{
    m_label.setStyle(labelStyle(r.text(kLabelSize)));
    m_iconSize = r.icon(kCustomDialogButtonIconSize);
    m_padH = r.space(kPadH);
    m_padV = r.space(kPadV);
    // Has to follow the assignments above, because relayoutLabel reads m_iconSize and m_padH.
    // updateGeometry then makes a parent layout ask for sizeHint again.
    relayoutLabel();
    updateGeometry();
    update();
}

void CustomDialogButton::relayoutLabel()
{
    // At width 200 with padding 20, icon 18 and gap 8 the label gets 200 - 40 - 26 = 134. The
    // clamp below keeps a very narrow button from passing a negative width.
    const qreal iconPart = m_icon ? m_iconSize + ui::space::Px8 : 0;
    m_label.layout(std::max<qreal>(0, width() - 2 * m_padH - iconPart));
}

void CustomDialogButton::resizeEvent(QResizeEvent *)
{
    relayoutLabel();
}

qreal CustomDialogButton::naturalWidth() const
{
    // The label on one line, the icon and its gap, and the padding on both sides.
    const qreal label = QFontMetricsF(m_label.font()).horizontalAdvance(m_labelText);
    return label + (m_icon ? m_iconSize : 0) + ui::space::Px8 + 2 * m_padH;
}

qreal CustomDialogButton::buttonHeight() const
{
    const qreal line = QFontMetricsF(m_label.font()).height();
    return std::ceil(2 * m_padV + std::max(line, m_icon ? m_iconSize : 0.0));
}

QSize CustomDialogButton::sizeHint() const
{
    return {int(std::ceil(naturalWidth())), int(buttonHeight())};
}

/*
    ╭──────────────────────────────────╮
    │ padH  [icon] 8 label        padH │   filled (purple / red) or outlined gold;
    ╰──────────────────────────────────╯   the whole drawing scales about its centre
*/
void CustomDialogButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal s = m_scale.value();
    // Scaling between two opposite translations keeps the centre fixed: at 0.95 a button 200 wide
    // is drawn from 5 to 195.
    p.translate(box.center());
    p.scale(s, s);
    p.translate(-box.center());

    QColor foreground = ui::color::TextPrimary;
    const qreal half = kOutline / 2;
    QPainterPath shape;
    switch (m_look) {
    case Look::Destructive:
    case Look::Filled:
        shape.addRoundedRect(box, ui::radius::Card, ui::radius::Card);
        p.fillPath(shape, m_look == Look::Destructive ? ui::color::Danger.color() : ui::color::Accent.color());
        break;
    case Look::Outlined:
        foreground = ui::color::Gold;
        p.setPen(QPen(foreground, kOutline));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen, so the whole stroke falls inside the widget instead of being
        // clipped at its edge; the radius shrinks by the same amount to keep the outer corner at
        // Card.
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Card - half, ui::radius::Card - half);
        break;
    }
    if (hasFocus()) {
        p.setPen(QPen(ui::color::TextPrimary.withAlpha(0.6).color(), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), ui::radius::Card - 2, ui::radius::Card - 2);
    }

    // Icon and label centred together; a label too long for the button is cut.
    const qreal iconPart = m_icon ? m_iconSize + ui::space::Px8 : 0;
    const qreal labelWidth = m_label.naturalWidth();
    // In a box 200 wide, icon part 26 and label 80 start at 100 - 53 = 47, which puts the label at
    // 73.
    qreal x = box.center().x() - (iconPart + labelWidth) / 2;
    const qreal cy = box.center().y();
    if (m_icon) {
        ui::IconGlyph{m_icon, m_iconSize, foreground}.paint(p, QRectF(x, cy - m_iconSize / 2, m_iconSize, m_iconSize));
        x += iconPart;
    }
    m_label.paint(p, QPointF(x, cy - m_label.height() / 2), foreground);
}

void CustomDialogButton::pressedChanged()
{
    m_scale.animateTo([this] { update(); }, isPressed() ? kPressedScale : 1.0, ui::duration::Press,
                      {.easing = QEasingCurve::InOutQuad});
}

} // namespace kelvra

#include "moc_custom_dialog_button.cpp"
