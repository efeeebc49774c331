/*
 * Runs one linear progress value and derives opacity, offset and scale from it through the spec's
 * curves. play() finds or creates the target's effect object and start() runs 0 to 1; reverse()
 * runs from the current value back to 0. Each tick goes through apply(), which updates the
 * graphics effect, if one is installed, and reports the progress.
 */
#include "platform/ui/entrance_effect.h"

#include "platform/async/log_categories.h"
#include "platform/ui/transition_effect.h"

#include <QDebug>
#include <QWidget>

namespace kelvra::ui {

EntranceEffect::EntranceEffect(QWidget *target, const EntranceSpec &spec)
    : QObject(target), m_target(target), m_spec(spec)
{
}

EntranceEffect *EntranceEffect::of(QWidget *target)
{
    // Direct children only, so the entrance of a nested widget is not mistaken for this one's.
    return target ? target->findChild<EntranceEffect *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

EntranceEffect *EntranceEffect::play(QWidget *target, const EntranceSpec &spec, Animated animated)
{
    if (!target)
        return nullptr;
    EntranceEffect *effect = of(target);
    if (effect)
        effect->m_spec = spec;
    else
        effect = new EntranceEffect(target, spec);
    effect->m_reversing = false;
    effect->m_progress.jumpTo(0);
    effect->start(animated);
    return effect;
}

void EntranceEffect::start(Animated animated)
{
    // When neither duration nor delay remains after the motion switch, no graphics effect is
    // installed just to be removed again.
    const bool instant = Motion::duration(m_spec.duration, animated).count() <= 0
        && Motion::duration(m_spec.delay, animated).count() <= 0;
    if (!instant) {
        ensureEffect();
        // Shows the start state right away; otherwise the widget would be drawn without it until
        // the first tick.
        apply();
    }
    m_progress.start([this] { apply(); }, 0, 1, m_spec.duration,
                     {.easing = QEasingCurve::Linear,
                      .delay = m_spec.delay,
                      .animated = animated,
                      .onFinished = [this] {
                          // Removed before the signal, so listeners to entered() find the widget
                          // without the effect.
                          removeEffect();
                          Q_EMIT entered();
                      }});
}

void EntranceEffect::reverse(Animated animated)
{
    m_reversing = true;
    // A finished entrance has removed its effect, so playing back needs a new one. It is not
    // removed before exited(), which keeps the widget in its start state.
    ensureEffect();
    const qreal from = m_progress.value();
    // The time shrinks with the distance left: a 300 ms entrance reversed at 0.4 takes 120 ms.
    const auto length = std::chrono::milliseconds(qRound64(double(m_spec.duration.count()) * from));
    m_progress.start([this] { apply(); }, from, 0, length,
                     {.easing = QEasingCurve::Linear, .animated = animated, .onFinished = [this] { Q_EMIT exited(); }});
}

void EntranceEffect::finish()
{
    m_progress.finish();
}

qreal EntranceEffect::curved() const
{
    const QEasingCurve &curve = (m_reversing && m_spec.reverseCurve) ? *m_spec.reverseCurve : m_spec.curve;
    return curve.valueForProgress(m_progress.value());
}

qreal EntranceEffect::fadeCurved() const
{
    const QEasingCurve &curve = m_spec.fadeCurve ? *m_spec.fadeCurve : m_spec.curve;
    // A curve may overshoot, which suits a slide or scale, but opacity must stay within 0 to 1.
    return qBound(0.0, curve.valueForProgress(m_progress.value()), 1.0);
}

qreal EntranceEffect::opacity() const
{
    return lerp(m_spec.fadeFrom, 1, fadeCurved());
}

QPointF EntranceEffect::offset() const
{
    QPointF start = m_spec.slideFrom;
    if (m_target)
        start += QPointF(m_spec.slideFromFraction.x() * m_target->width(), m_spec.slideFromFraction.y() * m_target->height());
    // Pixels and widget fractions add up: a slide of 10 plus 0.1 of a 200-pixel width starts at
    // 30, and at a curved progress of 0.75 leaves 7.5.
    return start * (1 - curved());
}

qreal EntranceEffect::scale() const
{
    return lerp(m_spec.scaleFrom, 1, curved());
}

void EntranceEffect::ensureEffect()
{
    if (!m_target || m_effect)
        return;
    if (m_target->graphicsEffect()) {
        // Installing ours would delete the widget's own effect.
        if (!m_foreignEffect)
            qCWarning(lcUiKit) << "⚠️ EntranceEffect: widget already has a graphics effect; entrance not drawn";
        // Also keeps the warning from repeating on later calls while the foreign effect remains.
        m_foreignEffect = true;
        return;
    }
    m_foreignEffect = false;
    m_effect = new TransitionEffect(m_target);
    m_target->setGraphicsEffect(m_effect);
}

void EntranceEffect::removeEffect()
{
    // Compares first, so an effect someone else has put on the widget is left alone.
    if (m_target && m_effect && m_target->graphicsEffect() == m_effect)
        m_target->setGraphicsEffect(nullptr); // deletes it
    m_effect = nullptr;
}

void EntranceEffect::apply()
{
    if (m_effect)
        m_effect->setState(opacity(), offset(), scale(), m_spec.scaleOrigin);
    // Sent even when nothing is drawn, so followers such as a dialog's barrier keep moving.
    Q_EMIT progressChanged(m_progress.value());
}

} // namespace kelvra::ui

#include "moc_entrance_effect.cpp"
