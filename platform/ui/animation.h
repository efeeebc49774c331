#pragma once
// One animation idiom for the whole kit. A widget owns ValueAnimation objects; a state
// change starts one (from, to, duration, easing) with a callback that only calls
// update(), and paintEvent reads value(). Every running animation is stepped by the one
// AnimationDriver, whose clock tests can replace.

#include "platform/ui/motion.h"

#include <QEasingCurve>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra::ui {

class ValueAnimation;

struct AnimationOptions {
    QEasingCurve easing{QEasingCurve::OutCubic};
    std::chrono::milliseconds delay{0}; // the value stays at `from` until it has passed
    bool loop = false;                  // restarts from `from` at each end (until stopped)
    Animated animated = Animated::Yes;  // No jumps to the end at once
    // Runs its full duration even when motion is reduced, for the views whose own
    // reduced-motion rule keeps the timing (they branch on Motion::reduced() themselves).
    bool keepsDurationWhenReduced = false;
    std::function<void()> onFinished{}; // after the last update, not called by stop()
};

class AnimationDriver : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static AnimationDriver &instance();

    // Milliseconds on the driver's clock (monotonic unless a test replaced it).
    [[nodiscard]] qint64 now() const;
    [[nodiscard]] int runningCount() const;

    // Test hooks: a replacement clock (empty restores the monotonic one), one frame at
    // the clock's current time, and every running animation jumped to its end.
    void setTimeSource(std::function<qint64()> nowMs);
    void tick();
    void finishAll();

private:
    friend class ValueAnimation;
    AnimationDriver();
    void add(ValueAnimation *animation);
    void remove(ValueAnimation *animation);

    std::vector<ValueAnimation *> m_running; // null entries are removals made during a tick
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::function<qint64()> m_timeSource;
    bool m_ticking = false;
};

class ValueAnimation {
public:
    using Callback = std::function<void()>;

    explicit ValueAnimation(double initial = 0) : m_value(initial), m_from(initial), m_to(initial) {}
    ~ValueAnimation();
    ValueAnimation(const ValueAnimation &) = delete;
    ValueAnimation &operator=(const ValueAnimation &) = delete;

    // Runs from → to over duration (after Motion::duration); zero jumps to `to` at once,
    // calling onUpdate and onFinished before start() returns.
    void start(Callback onUpdate, double from, double to, std::chrono::milliseconds duration,
               AnimationOptions options = {});
    // The same from the current value, so a toggle reversed midway turns back smoothly.
    void animateTo(Callback onUpdate, double to, std::chrono::milliseconds duration, AnimationOptions options = {});
    // Stops at value without any callback.
    void jumpTo(double value);
    // Freezes at the current value; onFinished is not called.
    void stop();
    // Jumps to the end: a last update, then onFinished.
    void finish();

    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double target() const { return m_to; }
    [[nodiscard]] bool animating() const { return m_running; }

private:
    friend class AnimationDriver;
    void step(qint64 nowMs);
    void complete();

    double m_value;
    double m_from;
    double m_to;
    qint64 m_startMs = 0;
    qint64 m_durationMs = 0;
    QEasingCurve m_easing;
    bool m_loop = false;
    bool m_running = false;
    Callback m_onUpdate;
    Callback m_onFinished;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // callbacks may destroy us
};

// Interpolations for values animated through a 0..1 progress.
[[nodiscard]] constexpr double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace kelvra::ui
