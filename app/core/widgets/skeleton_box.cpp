/*
 * Paints a rounded block whose colour follows a looping value that runs from 0 to 2. Showing the
 * widget starts the loop, as does a change of the motion setting while it is visible; the loop's
 * callback asks for a repaint, and currentColor turns the value into a shade.
 */
#include "core/widgets/skeleton_box.h"

#include "core/motion/app_motion.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kSkeletonBoxPulse = 1100ms; // one way
} // namespace

SkeletonBox::SkeletonBox(std::optional<int> width, int height, qreal radius, QWidget *parent)
    : QWidget(parent), m_width(width), m_height(height), m_radius(radius)
{
    setSizePolicy(m_width ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (m_width)
        setFixedWidth(*m_width);
    setFixedHeight(m_height);
    // A change of the motion setting is a change of surroundings: start when allowed,
    // and fall still when motion becomes reduced.
    connect(&ui::Motion::instance(), &ui::Motion::changed, this, [this](bool reduced) {
        if (reduced) {
            m_pulse.jumpTo(0);
            update();
        } else if (isVisible()) {
            ensurePulse();
        }
    });
}

QSize SkeletonBox::sizeHint() const
{
    return {m_width.value_or(0), m_height};
}

QColor SkeletonBox::currentColor() const
{
    if (AppMotion::isReduced())
        return ui::color::Surface;
    const qreal v = m_pulse.value();
    // Folds 0 to 2 into a rise and a fall: 0.5 and 1.5 both give 0.5. Both ends of the loop give
    // 0, so the restart shows no jump.
    const qreal c = v <= 1 ? v : 2 - v;
    return ui::blend(ui::color::Surface, ui::color::Hairline, QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(c));
}

void SkeletonBox::showEvent(QShowEvent *)
{
    ensurePulse();
}

void SkeletonBox::ensurePulse()
{
    // A second show while the loop runs leaves it alone, so the pulse does not start over.
    if (AppMotion::isReduced() || m_pulse.animating())
        return;
    // Linear here, because currentColor eases each half itself.
    m_pulse.start([this] { update(); }, 0, 2, 2 * kSkeletonBoxPulse, {.easing = QEasingCurve::Linear, .loop = true});
}

void SkeletonBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(currentColor());
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

} // namespace kelvra

#include "moc_skeleton_box.cpp"
