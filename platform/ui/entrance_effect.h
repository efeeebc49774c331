#pragma once
// Declarative entrance of any widget: fade, slide and scale together, after a delay,
// over a duration and curve. The widget is drawn through a TransitionEffect while the
// entrance (or its reverse) runs; at rest the effect is removed. Durations and delays go
// through the reduced-motion switch, so reduced motion shows the widget at once.

#include "platform/ui/animation.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class QWidget;

namespace kelvra::ui {

class TransitionEffect;

struct EntranceSpec {
    std::chrono::milliseconds duration{300};
    std::chrono::milliseconds delay{0};
    QEasingCurve curve{QEasingCurve::OutCubic};   // slide and scale
    std::optional<QEasingCurve> fadeCurve{};        // opacity; the curve above when unset
    std::optional<QEasingCurve> reverseCurve{};     // slide and scale when playing back
    qreal fadeFrom = 1;                            // opacity at the start; 1 = no fade
    QPointF slideFrom{};                            // offset at the start, in pixels
    QPointF slideFromFraction{};                    // offset at the start, in widget sizes
    qreal scaleFrom = 1;                           // scale at the start
    QPointF scaleOrigin{0.5, 0.5};                 // fraction of the widget's size
};

class EntranceEffect : public QObject {
    Q_OBJECT
public:
    // Starts (or restarts) the entrance of target. The object is a child of target and
    // dies with it, so a widget removed during its delay never starts animating.
    static EntranceEffect *play(QWidget *target, const EntranceSpec &spec, Animated animated = Animated::Yes);
    // The entrance attached to target, if any.
    [[nodiscard]] static EntranceEffect *of(QWidget *target);

    // Plays back from the current state to the start state (no delay); exited() follows.
    void reverse(Animated animated = Animated::Yes);
    // Jumps to the resting state.
    void finish();

    [[nodiscard]] bool running() const { return m_progress.animating(); }
    [[nodiscard]] bool reversing() const { return m_reversing; }
    // Linear progress: 0 is the start state, 1 the widget at rest.
    [[nodiscard]] qreal progress() const { return m_progress.value(); }
    [[nodiscard]] const EntranceSpec &spec() const { return m_spec; }
    // The drawn state, for tests and for widgets that follow the entrance.
    [[nodiscard]] qreal opacity() const;
    [[nodiscard]] QPointF offset() const;
    [[nodiscard]] qreal scale() const;

Q_SIGNALS:
    void progressChanged(qreal progress);
    void entered();
    void exited();

private:
    EntranceEffect(QWidget *target, const EntranceSpec &spec);
    void start(Animated animated);
    void apply();
    void ensureEffect();
    void removeEffect();
    [[nodiscard]] qreal curved() const;
    [[nodiscard]] qreal fadeCurved() const;

    QPointer<QWidget> m_target;
    QPointer<TransitionEffect> m_effect;
    EntranceSpec m_spec;
    ValueAnimation m_progress{0};
    bool m_reversing = false;
    bool m_foreignEffect = false; // the widget has its own graphics effect: animate without drawing
};

} // namespace kelvra::ui
