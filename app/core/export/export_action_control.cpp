/*
 * Implements the shared behaviour of the export controls: state, hover, spinner and click.
 * setState() changes the state and brings cursor, hover and spinner into line with it, and the
 * painting helpers read the result. A click is a left press and a release inside the control, both
 * while idle, and ends in triggered().
 */
#include "core/export/export_action_control.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>

namespace kelvra {

namespace {
constexpr qreal kWaitingOpacity = 0.4;
constexpr std::chrono::milliseconds kSpinTurn{900};
} // namespace

ExportActionControl::ExportActionControl(ExportActionView view, QWidget *parent)
    : QWidget(parent), m_view(std::move(view))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_view.label);
    setAccessibleDescription(m_view.description);
    ui::setAccessibleRole(this, QAccessible::Button);
}

ExportActionControl::~ExportActionControl() = default;

void ExportActionControl::setState(ExportActionState state)
{
    // Without this return, a repeated Running would start the spinner again from 0.
    if (state == m_state)
        return;
    m_state = state;
    const bool idle = state == ExportActionState::Idle;
    setCursor(idle ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The pointer may still rest on the control, so no leave event would end the hover. It returns
    // with the next enter event, not when the state goes back to Idle.
    if (!idle)
        setHovered(false);
    if (state == ExportActionState::Running) {
        // The spinner turns whatever the motion setting: it is a state, not decoration.
        m_spin.start([this] { update(); }, 0, 1, kSpinTurn,
                     {.easing = QEasingCurve::Linear, .loop = true, .animated = ui::Animated::Yes});
    } else {
        m_spin.stop();
    }
    update();
}

qreal ExportActionControl::drawOpacity() const
{
    return m_state == ExportActionState::Waiting ? kWaitingOpacity : 1.0;
}

// A view without a paintIcon function draws nothing; calling an empty std::function would throw.
void ExportActionControl::paintGlyph(QPainter &painter, const QRectF &box, const QColor &color) const
{
    if (m_state == ExportActionState::Running)
        paintExportSpinner(painter, box, color, m_spin.value());
    else if (m_view.paintIcon)
        m_view.paintIcon(painter, box, color);
}

void ExportActionControl::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Hover);
}

void ExportActionControl::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_state == ExportActionState::Idle)
        setHovered(true);
}

void ExportActionControl::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void ExportActionControl::mousePressEvent(QMouseEvent *event)
{
    // The state counts at the press too: a press made while an action runs gives no click, even if
    // the control is idle again by the release.
    m_pressed = event->button() == Qt::LeftButton && m_state == ExportActionState::Idle;
    // Accepted in any state, so a press on a busy control does not travel on to its parent.
    event->accept();
}

void ExportActionControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Checked again because the state can leave Idle between press and release.
    if (tap && m_state == ExportActionState::Idle)
        Q_EMIT triggered();
}

} // namespace kelvra

#include "moc_export_action_control.cpp"
