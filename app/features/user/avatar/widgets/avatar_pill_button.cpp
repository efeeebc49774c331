/*
 * Draws a pill with a label and an optional icon and reports clicks and key presses through onTap.
 * Selection is set from outside with setSelected and never by a tap; it drives one animated value
 * from 0 to 1 that blends the border, fill and text colours together. The label is laid out once
 * in the constructor, and both the size hint and the painting measure it.
 */
#include "features/user/avatar/widgets/avatar_pill_button.h"

#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kPillLabel{13, ui::FontWeight::SemiBold};
constexpr qreal kPillIcon = 16;
constexpr double kPillDimmed = 0.4;
} // namespace

AvatarPillButton::AvatarPillButton(const QString &label, char32_t icon, QWidget *parent)
    : QWidget(parent), m_label(label, kPillLabel), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    // The widget paints itself, so assistive tools learn that it is a button only from this role
    // and the name above.
    ui::setAccessibleRole(this, QAccessible::Button);
    m_label.layout(QWIDGETSIZE_MAX);
}

void AvatarPillButton::setSelected(bool selected, ui::Animated animated)
{
    // An equal value returns early, so repeated calls neither restart the animation nor announce
    // the state again.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fill.animateTo([this] { update(); }, selected ? 1 : 0, avatar_editor::look::kHighlight, {.animated = animated});
    ui::setAccessibleChecked(this, selected);
}

// ╭ 16 [icon 6] label 16 ╮ 36 high; selected: accent fill, white label; else outlined
QSize AvatarPillButton::sizeHint() const
{
    // This reserves the same icon width and gap that paintEvent uses; the two have to change
    // together. With an icon and a label 41.2 wide: 16 + 6 + 42 + 2 * 16 = 96.
    const int icon = m_icon ? int(kPillIcon) + ui::space::Px6 : 0;
    return {icon + int(std::ceil(m_label.naturalWidth())) + 2 * ui::space::GapLarge, avatar_editor::look::kPillHeight};
}

void AvatarPillButton::paintEvent(QPaintEvent *)
{
    const double t = m_fill.value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kPillDimmed);
    // Half a pixel in on each side keeps the one-pixel border, which is centred on its path, from
    // being clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::blend(ui::color::Outline, ui::color::Accent, t), ui::space::Hairline));
    p.setBrush(ui::blend(ui::color::Surface, ui::color::Accent, t));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor ink = ui::blend(ui::color::TextBody, ui::color::TextPrimary, t);
    const qreal iconW = m_icon ? kPillIcon + ui::space::Px6 : 0;
    // Icon and label are centred as one group, which also holds when the pill is wider than its
    // hint. In a pill 96 wide with a label of 41.2, the icon starts at (96 - 22 - 41.2) / 2 = 16.4
    // and the label at 38.4.
    qreal x = (width() - iconW - m_label.naturalWidth()) / 2;
    if (m_icon) {
        ui::IconGlyph{m_icon, kPillIcon, ink}.paint(p, QRectF(x, (height() - kPillIcon) / 2, kPillIcon, kPillIcon));
        x += iconW;
    }
    m_label.paint(p, QPointF(x, (height() - m_label.height()) / 2), ink);
}

void AvatarPillButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void AvatarPillButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The release has to land inside the pill, so dragging off it before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap();
}

void AvatarPillButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && onTap) {
        onTap();
        return;
    }
    // Other keys, and Space or Return while onTap is empty, go to QWidget, which leaves them for
    // the parent.
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_avatar_pill_button.cpp"
