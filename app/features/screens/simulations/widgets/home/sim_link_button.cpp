/*
 * Paints a text link with an arrow and runs one callback on a click or on Return, Enter or Space.
 * Enter and leave events go through setHovered, which switches the colour at once and animates
 * m_slide between 0 and 1; arrowShift turns that value into pixels for paintEvent. A mouse tap
 * needs both a press and a release inside the box, tracked in m_pressed. Sizes are taken from
 * Responsive once, in the constructor.
 */
#include "features/screens/simulations/widgets/home/sim_link_button.h"

#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kLinkText = 13;
constexpr qreal kLinkIcon = 16;
constexpr qreal kSlideShare = 0.2; // of the icon's width
} // namespace

SimLinkButton::SimLinkButton(const Responsive &r, QString label, std::function<void()> onTap, QColor color, QWidget *parent)
    : QWidget(parent),
      m_label(std::move(label)),
      m_onTap(std::move(onTap)),
      m_color(std::move(color)),
      m_iconSize(r.icon(kLinkIcon)),
      m_gap(r.space(ui::space::GapTight)),
      m_padV(r.space(ui::space::GapTight))
{
    setFont(simKitFont(r, kLinkText, ui::FontWeight::SemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    ui::setAccessibleRole(this, QAccessible::Link);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor SimLinkButton::shownColor() const
{
    return m_hovered ? QColor(ui::color::TextPrimary) : m_color;
}

qreal SimLinkButton::arrowShift() const
{
    return m_slide.value() * m_iconSize * kSlideShare;
}

QSize SimLinkButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Reserves the arrow's full travel, so hovering does not change the layout: a 16 px icon takes
    // 19.2 px here.
    const qreal w = fm.horizontalAdvance(m_label) + m_gap + m_iconSize * (1 + kSlideShare);
    const qreal h = std::max(fm.height(), m_iconSize) + 2 * m_padV;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

// [label][gap][→ sliding by up to a fifth of its width]
void SimLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = shownColor();
    const QFontMetricsF fm(font());
    const qreal textW = fm.horizontalAdvance(m_label);
    p.setFont(font());
    p.setPen(c);
    // One spare pixel keeps rounding from clipping the last letter.
    p.drawText(QRectF(0, 0, textW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
    const QRectF icon(textW + m_gap + arrowShift(), (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    ui::IconGlyph{kArrowGlyph, m_iconSize, c}.paint(p, icon);
}

void SimLinkButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_slide.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms160, {.easing = QEasingCurve::Linear});
    update();
}

void SimLinkButton::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void SimLinkButton::leaveEvent(QEvent *event)
{
    setHovered(false);
    // Forgets a press once the pointer leaves, so a later release cannot count as a tap.
    m_pressed = false;
    QWidget::leaveEvent(event);
}

void SimLinkButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
    }
}

void SimLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before the callback runs, since the tap may delete this button.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint())) {
        event->accept();
        // The copy keeps the callable alive while it runs, even if the tap deletes this button and
        // m_onTap with it; an empty callback does nothing.
        if (const auto tap = m_onTap)
            tap();
    }
}

void SimLinkButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        event->accept();
        if (const auto tap = m_onTap)
            tap();
        return;
    }
    // Other keys keep QWidget's handling, which lets them travel on to the parent.
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_sim_link_button.cpp"
