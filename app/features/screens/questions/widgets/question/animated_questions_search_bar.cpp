/*
 * Drives a show or hide run from a single progress value: setVisibleFlag retargets it, each tick
 * calls apply, and apply turns it into opacity, child position and visibility. apply ends with
 * updateGeometry, so the parent layout asks sizeHint again and the widgets around the bar move
 * with it. m_visible picks the curves in both apply and sizeHint, which is why it changes before
 * the run starts.
 */
#include "features/screens/questions/widgets/question/animated_questions_search_bar.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kSlideDuration = std::chrono::milliseconds(300);

QEasingCurve slideCurve(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

// The usual cubic-Bézier curves of the kit's motion language.
const QEasingCurve kEaseOut = slideCurve({0.0, 0.0}, {0.58, 1.0});
const QEasingCurve kEaseIn = slideCurve({0.42, 0.0}, {1.0, 1.0});
const QEasingCurve kEaseOutCubic = slideCurve({0.215, 0.61}, {0.355, 1.0});
const QEasingCurve kEaseInCubic = slideCurve({0.55, 0.055}, {0.675, 0.19});
} // namespace

AnimatedQuestionsSearchBar::AnimatedQuestionsSearchBar(bool visible, QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child), m_controller(visible ? 1 : 0), m_visible(visible)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_child->setParent(this);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_child->setGraphicsEffect(m_opacity);
    apply();
}

void AnimatedQuestionsSearchBar::setVisibleFlag(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    QEasingCurve linear(QEasingCurve::Linear);
    // The value itself runs linearly because the curves are applied later, per property; easing
    // here too would bend them twice. The time shrinks with the distance left: hiding from 0.4
    // takes 300 × 0.4 = 120 ms.
    m_controller.animateTo([this] { apply(); }, visible ? 1 : 0,
                           std::chrono::milliseconds(std::lround(kSlideDuration.count() * std::abs((visible ? 1 : 0) - m_controller.value()))),
                           ui::AnimationOptions{linear});
    apply();
}

int AnimatedQuestionsSearchBar::childHeight() const
{
    return m_child->sizeHint().height();
}

QSize AnimatedQuestionsSearchBar::sizeHint() const
{
    const double t = m_controller.value();
    const double size = (m_visible ? kEaseOutCubic : kEaseInCubic).valueForProgress(t);
    return {m_child->sizeHint().width(), int(std::ceil(childHeight() * size))};
}

void AnimatedQuestionsSearchBar::apply()
{
    const double t = m_controller.value();
    m_opacity->setOpacity((m_visible ? kEaseOut : kEaseIn).valueForProgress(t));
    // At full progress the effect is switched off, so the resting bar paints directly instead of
    // through an offscreen pixmap.
    m_opacity->setEnabled(t < 1);
    const int h = childHeight();
    const double slide = kEaseOutCubic.valueForProgress(t);
    // The child keeps its full height and only its top moves: with h = 68 and slide = 0.75 it sits
    // at -17, and the part above this widget is clipped.
    m_child->setGeometry(0, int(std::lround((slide - 1) * h)), width(), h);
    m_child->setVisible(t > 0);
    updateGeometry();
}

void AnimatedQuestionsSearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    apply();
}

} // namespace kelvra

#include "moc_animated_questions_search_bar.cpp"
