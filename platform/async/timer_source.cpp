/*
 * Supplies delayed and repeated calls, each owned through the object returned. The system source
 * builds both kinds on QTimer, so destroying that object stops the timer. A source without its own
 * repeating() gets the base one, which chains single shots through RearmedCall. TimerSlot holds
 * one call, and a new start() replaces it.
 */
#include "platform/async/timer_source.h"

#include <QElapsedTimer>
#include <QTimer>

namespace kelvra {

namespace {

class QtScheduledCall final : public ScheduledCall {
public:
    QtScheduledCall(std::chrono::milliseconds delay, bool repeat, std::function<void()> fire)
    {
        m_timer.setSingleShot(!repeat);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start(delay);
    }

private:
    QTimer m_timer;
};

class QtTimerSource final : public TimerSource {
public:
    QtTimerSource() { m_clock.start(); }
    qint64 nowMs() const override { return m_clock.elapsed(); }
    std::unique_ptr<ScheduledCall> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        return std::make_unique<QtScheduledCall>(delay, false, std::move(fire));
    }
    std::unique_ptr<ScheduledCall> repeating(std::chrono::milliseconds interval, std::function<void()> fire) override
    {
        return std::make_unique<QtScheduledCall>(interval, true, std::move(fire));
    }

private:
    QElapsedTimer m_clock;
};

// A repeated call as single shots: the next one is armed before this one runs, so a call
// that destroys its own repetition leaves nothing behind.
class RearmedCall final : public ScheduledCall {
public:
    // The source is held by reference and must outlive this call.
    RearmedCall(TimerSource &source, std::chrono::milliseconds interval, std::function<void()> fire)
        : m_source(source), m_interval(interval), m_fire(std::move(fire))
    {
        arm();
    }

private:
    void arm()
    {
        m_next = m_source.singleShot(m_interval, [this] {
            // arm() replaces m_next, the call this lambda runs from, and fire may destroy the
            // whole object; so fire runs from a local copy and no member is touched after it.
            const std::function<void()> fire = m_fire;
            arm();
            fire();
        });
    }

    TimerSource &m_source;
    std::chrono::milliseconds m_interval;
    std::function<void()> m_fire;
    std::unique_ptr<ScheduledCall> m_next;
};

} // namespace

std::unique_ptr<ScheduledCall> TimerSource::repeating(std::chrono::milliseconds interval, std::function<void()> fire)
{
    return std::make_unique<RearmedCall>(*this, interval, std::move(fire));
}

TimerSource &TimerSource::system()
{
    // Built on first use, so its nowMs() counts from the first call of system().
    static QtTimerSource source;
    return source;
}

void TimerSlot::start(TimerSource &source, std::chrono::milliseconds delay, std::function<void()> fire)
{
    // Each start has its own flag, shared with its callback, so a late callback from an earlier
    // start lowers only the old flag. It is stored before singleShot, so a source that fires at
    // once still leaves m_armed false.
    auto armed = std::make_shared<bool>(true);
    m_armed = armed;
    m_call = source.singleShot(delay, [armed, fire = std::move(fire)] {
        *armed = false;
        fire();
    });
}

} // namespace kelvra
