/*
 * Slides a body widget in from the left over the chat and dims what lies behind it. State changes
 * go through follow(), which aims at the drag offset while there is one and otherwise at the rest
 * position for m_open; place() then applies position, visibility and the at-rest flag. Mouse
 * events become dragUpdate and dragEnd calls. A gesture never sets m_open: it calls the host,
 * whose setOpen moves the drawer on.
 */
#include "features/screens/ai/widgets/ai_history_drawer.h"

#include "features/screens/ai/widgets/ai_history_rules.h"
#include "platform/system/haptics.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace kelvra {

namespace {
constexpr ui::Rgba kDrawerScrim = ui::color::Shadow.withAlpha(0.54);
constexpr double kScrimTapFrom = 0.05;
constexpr double kDragSlop = 4;
} // namespace

AiHistoryDrawer::AiHistoryDrawer(std::function<void()> onOpen, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen)), m_onClose(std::move(onClose)), m_x(-kAiDrawerTravel)
{
    setObjectName(QStringLiteral("AiHistoryDrawer"));
    follow(ui::Animated::No);
}

void AiHistoryDrawer::setBody(QWidget *body)
{
    // The previous body is only let go, neither hidden nor reparented, so whoever takes it back
    // does that. Null is allowed.
    m_body = body;
    if (body) {
        body->setParent(this);
        body->show();
    }
    place();
}

void AiHistoryDrawer::setOpen(bool open, ui::Animated animated)
{
    if (open == m_open)
        return;
    m_open = open;
    follow(animated);
}

double AiHistoryDrawer::openness() const
{
    // With a travel of 328, x = -82 gives 0.75.
    return std::clamp(1 + m_x.value() / kAiDrawerTravel, 0.0, 1.0);
}

void AiHistoryDrawer::follow(ui::Animated animated)
{
    const QPointer<AiHistoryDrawer> self(this);
    const auto onStep = [self] {
        if (self)
            self->place();
    };
    // A held drag outranks m_open: a setOpen during it is stored but shows only after the release.
    // Both values jump, so the next slide and fade start where the finger left them.
    if (m_dragOffset) {
        const double x = aiDrawerX(*m_dragOffset);
        m_x.jumpTo(x);
        m_scrim.jumpTo(std::clamp(1 + x / kAiDrawerTravel, 0.0, 1.0));
        place();
        return;
    }
    const double x = m_open ? 0 : -kAiDrawerTravel;
    m_x.animateTo(onStep, x, kSlide, {.easing = QEasingCurve::OutCubic, .animated = animated});
    m_scrim.animateTo(onStep, m_open ? 1 : 0, kScrimFade, {.easing = QEasingCurve::Linear, .animated = animated});
    place();
}

void AiHistoryDrawer::place()
{
    if (m_body)
        m_body->setGeometry(int(std::round(m_x.value())), 0, kAiPanelWidth, height());
    // Shut and at rest, only the edge strip takes input; the chat below gets the rest.
    const bool atRest = !m_open && !m_dragOffset && !m_x.animating();
    if (m_body)
        m_body->setVisible(!atRest);
    update();
    if (atRest != m_atRest) {
        m_atRest = atRest;
        Q_EMIT atRestChanged(atRest);
    }
}

void AiHistoryDrawer::dragUpdate(double dx, bool fromPanel)
{
    // The sum is not clamped, only the shown position is: a finger 20 px past fully out must come
    // back 20 px before the panel moves.
    m_dragOffset = m_dragOffset.value_or(fromPanel ? kAiDrawerTravel : 0) + dx;
    follow(ui::Animated::No);
}

void AiHistoryDrawer::dragEnd(double velocity)
{
    const std::optional<double> remembered = m_dragOffset;
    // Cleared before follow(), which would otherwise keep the panel at the drag position.
    m_dragOffset.reset();
    if (!remembered) {
        follow(ui::Animated::Yes);
        return;
    }
    const std::optional<bool> target = aiDrawerSettle(remembered, velocity, m_open);
    // Back to the rest of the current state; a change moves on once the host answers.
    m_x.jumpTo(aiDrawerX(*remembered));
    follow(ui::Animated::Yes);
    // Empty means no change, while a contained false is a real request to close.
    if (!target)
        return;
    system::Haptics::current().selectionClick();
    if (*target) {
        if (m_onOpen)
            m_onOpen();
    } else if (m_onClose) {
        m_onClose();
    }
}

void AiHistoryDrawer::dragCancel()
{
    m_dragOffset.reset();
    follow(ui::Animated::Yes);
}

void AiHistoryDrawer::resizeEvent(QResizeEvent *)
{
    place();
}

void AiHistoryDrawer::paintEvent(QPaintEvent *)
{
    // The opacity multiplies the scrim colour's own alpha, so half out gives 0.54 × 0.5 = 0.27.
    const double t = m_dragOffset ? openness() : m_scrim.value();
    if (t <= 0)
        return;
    QPainter p(this);
    p.setOpacity(std::clamp(t, 0.0, 1.0));
    p.fillRect(rect(), kDrawerScrim.color());
}

void AiHistoryDrawer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_tracking = true;
    m_moved = false;
    // A press while open, on the scrim too, drags from the fully out offset.
    m_fromPanel = m_open;
    m_last = event->position();
    m_lastTime = event->timestamp();
    m_velocity = 0;
}

void AiHistoryDrawer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    const double dx = event->position().x() - m_last.x();
    // m_last stays at the press until the slop is passed, so small steps add up: from x = 10, a
    // move to 12 is ignored and one to 15 drags by 5.
    if (!m_moved && std::abs(dx) < kDragSlop)
        return;
    m_moved = true;
    const quint64 dt = event->timestamp() - m_lastTime;
    // Pixels per second over the latest step; 6 px in 8 ms is 750. Equal timestamps keep the
    // earlier speed and avoid dividing by zero.
    if (dt > 0)
        m_velocity = dx * 1000.0 / double(dt);
    m_last = event->position();
    m_lastTime = event->timestamp();
    dragUpdate(dx, m_fromPanel);
}

void AiHistoryDrawer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_moved) {
        dragEnd(m_velocity);
        return;
    }
    // A tap on the scrim beside the panel closes it, once it shows enough.
    if (m_open && event->position().x() > m_x.value() + kAiPanelWidth && openness() >= kScrimTapFrom && m_onClose)
        m_onClose();
}

} // namespace kelvra

#include "moc_ai_history_drawer.cpp"
