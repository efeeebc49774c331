/*
 * Paints a button and runs its action, with look and behaviour both derived from the stored
 * action. setAction keeps the action, lays out the label and calls applyState, which sets the
 * enabled state, cursor, focus and spinner. Pointer events move m_hover between 0 and 1, and
 * paintEvent reads that value to fade the fill and border. Mouse and keyboard activation both end
 * in the action's callback, guarded by isActive.
 */
#include "core/widgets/desktop_feature_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr int kDesktopFeatureButtonPadH = 14;
constexpr int kDesktopFeatureButtonPadV = 9;
constexpr qreal kDesktopFeatureButtonIconSize = 16;
constexpr int kDesktopFeatureButtonIconGap = 7;
constexpr qreal kDesktopFeatureButtonSpinnerStroke = 2;
constexpr double kDangerFill = 0.12;
constexpr double kDangerBorder = 0.30;
constexpr auto kHoverChange = ui::duration::Ms150;
constexpr auto kDesktopFeatureButtonSpinTurn = 1000ms;

const ui::TextStyle kDesktopFeatureButtonLabelStyle{14, ui::FontWeight::Medium};
} // namespace

DesktopFeatureButton::DesktopFeatureButton(DesktopAppBarAction action, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::Button);
    m_label = ui::TextBlock({}, kDesktopFeatureButtonLabelStyle);
    m_label.setMaxLines(1);
    setAction(std::move(action));
}

void DesktopFeatureButton::setAction(DesktopAppBarAction action)
{
    m_action = std::move(action);
    m_label.setText(m_action.label);
    // Laid out at the largest widget width so that the label gets its natural width, which
    // sizeHint reads afterwards.
    m_label.layout(QWIDGETSIZE_MAX);
    setAccessibleName(m_action.label);
    applyState();
    updateGeometry();
    update();
}

void DesktopFeatureButton::applyState()
{
    const bool active = isActive();
    setEnabled(active);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
    // A button that turns inactive under the pointer loses its hover at once, without a fade.
    // Hover comes back with the next enter event that finds it active.
    if (!active && m_hovered) {
        m_hovered = false;
        m_hover.jumpTo(0);
    }
    // The animating check lets a repeated setAction during a busy spell leave the spinner turning
    // instead of restarting it from 0.
    if (m_action.busy && !m_spin.animating())
        m_spin.start([this] { update(); }, 0, 1, kDesktopFeatureButtonSpinTurn, {.easing = QEasingCurve::Linear, .loop = true});
    else if (!m_action.busy)
        m_spin.stop();
}

QColor DesktopFeatureButton::foregroundAt(double hover) const
{
    // Tested before activity, so a danger button keeps its red while busy or without a callback.
    if (m_action.danger)
        return ui::color::Danger;
    if (!isActive())
        return ui::color::TextMuted;
    return ui::blend(ui::color::TextBody, ui::color::TextPrimary, hover);
}

QColor DesktopFeatureButton::foreground() const
{
    return foregroundAt(m_hovered ? 1 : 0);
}

QSize DesktopFeatureButton::sizeHint() const
{
    const qreal content = std::max<qreal>(kDesktopFeatureButtonIconSize, m_label.height());
    // Across: 14 + 16 + 7 + label + 14, so a label 60 wide gives 111.
    return {int(std::ceil(kDesktopFeatureButtonPadH + kDesktopFeatureButtonIconSize + kDesktopFeatureButtonIconGap + m_label.naturalWidth() + kDesktopFeatureButtonPadH)),
            int(std::ceil(kDesktopFeatureButtonPadV + content + kDesktopFeatureButtonPadV))};
}

/*
    ╭────────────────────────────╮
    │ 14 [icon|spinner] 7 label 14│   hover: raised fill and border (red tint for danger)
    ╰────────────────────────────╯
*/
void DesktopFeatureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double hover = m_hover.value();
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    if (hover > 0) {
        const ui::Rgba fill = m_action.danger ? ui::color::Danger.withAlpha(kDangerFill) : ui::color::Hairline;
        const ui::Rgba line = m_action.danger ? ui::color::Danger.withAlpha(kDangerBorder) : ui::color::Hairline;
        QColor f = fill.color();
        QColor l = line.color();
        // Scales the colour's own alpha by the hover progress: the danger fill of 0.12 is painted
        // at 0.06 halfway through the fade.
        f.setAlphaF(float(f.alphaF() * hover));
        l.setAlphaF(float(l.alphaF() * hover));
        // A pen straddles its path, so the box shrinks by half a line to keep the border inside
        // the widget. The radius shrinks equally, which leaves the outer edge at the Control
        // radius.
        const qreal half = ui::space::Hairline / 2.0;
        p.setPen(QPen(l, ui::space::Hairline));
        p.setBrush(f);
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Control - half, ui::radius::Control - half);
    }
    const QColor fg = foregroundAt(hover);
    const qreal cy = box.center().y();
    const QRectF icon(kDesktopFeatureButtonPadH, cy - kDesktopFeatureButtonIconSize / 2, kDesktopFeatureButtonIconSize, kDesktopFeatureButtonIconSize);
    if (m_action.busy) {
        const QRectF ring = icon.adjusted(kDesktopFeatureButtonSpinnerStroke / 2, kDesktopFeatureButtonSpinnerStroke / 2, -kDesktopFeatureButtonSpinnerStroke / 2, -kDesktopFeatureButtonSpinnerStroke / 2);
        p.setPen(QPen(ui::color::Gold.color(), kDesktopFeatureButtonSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arc starts at the top and the spin is subtracted, so it turns clockwise: at 0.25 the
        // start is 1440 - 1440 = 0. It spans 270 degrees, leaving a quarter open.
        const int start = int(std::round(90 * 16 - m_spin.value() * 360 * 16));
        p.drawArc(ring, start, 270 * 16);
    } else {
        ui::IconGlyph{m_action.icon, kDesktopFeatureButtonIconSize, fg}.paint(p, icon);
    }
    m_label.paint(p, QPointF(kDesktopFeatureButtonPadH + kDesktopFeatureButtonIconSize + kDesktopFeatureButtonIconGap, cy - m_label.height() / 2), fg);
}

void DesktopFeatureButton::setHovered(bool hovered)
{
    // Returning here keeps a repeated call from restarting a running fade.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, kHoverChange, {.easing = QEasingCurve::InOutQuad});
}

void DesktopFeatureButton::enterEvent(QEnterEvent *)
{
    if (isActive())
        setHovered(true);
}

void DesktopFeatureButton::leaveEvent(QEvent *)
{
    setHovered(false);
}

void DesktopFeatureButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = isActive() && event->button() == Qt::LeftButton;
}

void DesktopFeatureButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The exchange clears the press whatever follows, so one press gives at most one tap, and a
    // release outside the button cancels it. Activity is checked again below because the action
    // may have changed since the press.
    const bool tap = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (tap && isActive())
        m_action.callback();
}

void DesktopFeatureButton::keyPressEvent(QKeyEvent *event)
{
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (activate && isActive()) {
        m_action.callback();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_desktop_feature_button.cpp"
