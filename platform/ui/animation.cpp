/*
 * Steps running value animations from one shared timer. start() registers a ValueAnimation with
 * the driver, tick() reads the clock once and hands that time to the registered animations, and
 * step() turns it into an eased value and calls the update callback. add() starts the timer, and
 * tick() or finishAll() stops it once the list is empty. A timed end, finish() and a zero length
 * all go through complete(). Callbacks may start, stop or destroy animations, so the list and
 * complete() are written to survive changes made under them.
 */
#include "platform/ui/animation.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace kelvra::ui {

namespace {
// About two frames per refresh of a 60 Hz screen: smooth, and paint requests coalesce.
constexpr std::chrono::milliseconds kFrameInterval{8};
// finishAll() follows chains (an animation whose end starts the next); a chain that
// restarts itself forever must still let it return.
constexpr int kMaxFinishesPerCall = 10000;
} // namespace

AnimationDriver &AnimationDriver::instance()
{
    // Parented to the application so its timer dies with the event loop; a later
    // application (tests may make several) gets a fresh driver.
    static QPointer<AnimationDriver> driver;
    if (!driver)
        driver = new AnimationDriver();
    return *driver;
}

AnimationDriver::AnimationDriver() : QObject(QCoreApplication::instance())
{
    m_clock.start();
    m_timer.setInterval(kFrameInterval);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationDriver::tick);
    // Durations are settled in start(), so animations already under way would otherwise play on
    // when motion becomes reduced.
    connect(&Motion::instance(), &Motion::changed, this, [this](bool reduced) {
        if (reduced)
            finishAll();
    });
}

qint64 AnimationDriver::now() const
{
    return m_timeSource ? m_timeSource() : m_clock.elapsed();
}

int AnimationDriver::runningCount() const
{
    return int(std::count_if(m_running.begin(), m_running.end(), [](auto *a) { return a != nullptr; }));
}

void AnimationDriver::setTimeSource(std::function<qint64()> nowMs)
{
    m_timeSource = std::move(nowMs);
}

void AnimationDriver::add(ValueAnimation *animation)
{
    // An animation restarted while running is already listed; a second entry would step it twice
    // per tick.
    if (std::find(m_running.begin(), m_running.end(), animation) == m_running.end())
        m_running.push_back(animation);
    if (!m_timer.isActive())
        m_timer.start();
}

void AnimationDriver::remove(ValueAnimation *animation)
{
    const auto it = std::find(m_running.begin(), m_running.end(), animation);
    if (it == m_running.end())
        return;
    // Erasing during a tick would shift later entries under the loop's index and skip one. A null
    // keeps the positions, and tick() clears it after its loop.
    if (m_ticking)
        *it = nullptr;
    else
        m_running.erase(it);
}

void AnimationDriver::tick()
{
    // A callback can get back here, for instance through a nested event loop. A second pass would
    // erase entries from the list that the outer loop is still indexing.
    if (m_ticking)
        return;
    const qint64 t = now();
    m_ticking = true;
    // Indexing, not iterators: callbacks may start animations (appended) or end them (nulled).
    for (std::size_t i = 0; i < m_running.size(); ++i) {
        if (ValueAnimation *a = m_running[i])
            a->step(t);
    }
    m_ticking = false;
    std::erase(m_running, nullptr);
    if (m_running.empty())
        m_timer.stop();
}

void AnimationDriver::finishAll()
{
    for (int n = 0; n < kMaxFinishesPerCall; ++n) {
        // Searched afresh each round, because finish() removes its entry and the callbacks may add
        // or remove others, which invalidates iterators.
        const auto it = std::find_if(m_running.begin(), m_running.end(), [](auto *a) { return a != nullptr; });
        if (it == m_running.end())
            break;
        (*it)->finish();
    }
    if (!m_ticking) {
        std::erase(m_running, nullptr);
        if (m_running.empty())
            m_timer.stop();
    }
}

// complete() holds a copy of the shared flag, so it can tell when a callback has destroyed the
// animation. Leaving the driver's list keeps tick() from stepping a dangling pointer.
ValueAnimation::~ValueAnimation()
{
    *m_alive = false;
    if (m_running)
        AnimationDriver::instance().remove(this);
}

void ValueAnimation::start(Callback onUpdate, double from, double to, std::chrono::milliseconds duration,
                           AnimationOptions options)
{
    m_onUpdate = std::move(onUpdate);
    m_onFinished = std::move(options.onFinished);
    m_from = from;
    m_to = to;
    m_easing = options.easing;
    m_loop = options.loop;
    const auto played = [&options](std::chrono::milliseconds ms) {
        if (options.keepsDurationWhenReduced)
            return options.animated == Animated::Yes ? ms : std::chrono::milliseconds(0);
        return Motion::duration(ms, options.animated);
    };
    const auto length = played(duration);
    const auto delay = played(options.delay);
    AnimationDriver &driver = AnimationDriver::instance();
    // A delay alone still goes through the driver: with a length of 0 and a delay of 200 ms, the
    // value stays at `from` until step() completes it after 200 ms.
    if (length.count() <= 0 && delay.count() <= 0) {
        m_running = true; // so complete() runs its callbacks exactly as at a normal end
        complete();
        return;
    }
    m_durationMs = length.count();
    m_startMs = driver.now() + delay.count();
    m_value = from;
    m_running = true;
    driver.add(this);
    // Shows `from` at once instead of waiting for the first tick.
    if (m_onUpdate)
        m_onUpdate();
}

void ValueAnimation::animateTo(Callback onUpdate, double to, std::chrono::milliseconds duration,
                               AnimationOptions options)
{
    start(std::move(onUpdate), m_value, to, duration, std::move(options));
}

void ValueAnimation::jumpTo(double value)
{
    stop();
    m_value = m_from = m_to = value;
}

void ValueAnimation::stop()
{
    if (!m_running)
        return;
    m_running = false;
    AnimationDriver::instance().remove(this);
}

void ValueAnimation::finish()
{
    if (m_running)
        complete();
}

void ValueAnimation::complete()
{
    // The final state is in place before any callback runs, so value() and animating() already
    // read as ended there, and a callback may start the animation again.
    m_running = false;
    m_value = m_to;
    AnimationDriver::instance().remove(this);
    const auto alive = m_alive;
    const Callback finished = m_onFinished; // a restart from a callback replaces the member
    if (m_onUpdate)
        m_onUpdate();
    // Only locals are read here, since the update callback may have destroyed this object and its
    // members.
    if (*alive && finished)
        finished();
}

void ValueAnimation::step(qint64 nowMs)
{
    if (nowMs < m_startMs)
        return;
    const qint64 elapsed = nowMs - m_startMs;
    // The zero length is tested first, so even a loop ends here and the modulo below never divides
    // by zero.
    if (m_durationMs <= 0 || (!m_loop && elapsed >= m_durationMs)) {
        complete();
        return;
    }
    // The modulo matters only for loops: 2300 ms into a 1000 ms loop leaves 300, a progress of
    // 0.3.
    const double progress = double(elapsed % m_durationMs) / double(m_durationMs);
    m_value = lerp(m_from, m_to, m_easing.valueForProgress(progress));
    if (m_onUpdate)
        m_onUpdate();
}

} // namespace kelvra::ui

#include "moc_animation.cpp"
