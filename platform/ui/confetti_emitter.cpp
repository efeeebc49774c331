/*
 * Simulates paper pieces thrown from one point and paints them as turning rectangles. play()
 * stamps the clock, throws once and starts a looping ticker whose callback, step(), may throw
 * more, then moves the pieces, drops those that left and requests a repaint. Burst time and step
 * length both come from the animation driver's clock, while the ticker's own value is not used.
 * The ticker outlives the burst until the last piece is gone.
 */
#include "platform/ui/confetti_emitter.h"

#include "platform/ui/motion.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace kelvra::ui {

namespace {
// The unit of all motion here: speeds are per 60 Hz frame, so a 50 ms step counts as 3 frames
// whatever the real refresh rate.
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kDirectionalSpread = 0.35; // radians either side of a blast direction
constexpr qint64 kSlowFrameMs = 34;         // a frame later than this counts as slow
constexpr double kMaxSpin = 0.25;           // radians per frame either way
constexpr double kTumbleSpeed = 0.18;       // flip phase per frame
constexpr qint64 kMaxStepMs = 100;          // a stalled frame is not a long jump
constexpr std::chrono::milliseconds kTickerSpan{1000};
constexpr double kOffscreenMargin = 40;     // pieces this far outside are gone
} // namespace

ConfettiEmitter::ConfettiEmitter(ConfettiSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // emitOnce() indexes into the colours at random, so the list must hold at least one.
    if (m_spec.colors.empty())
        m_spec.colors = {Qt::white};
    connect(&Motion::instance(), &Motion::changed, this, [this](bool reduced) {
        if (reduced)
            stop();
    });
}

bool ConfettiEmitter::isEmitting() const
{
    return isPlaying() && AnimationDriver::instance().now() - m_startMs < m_spec.burstDuration.count();
}

void ConfettiEmitter::play()
{
    if (Motion::reduced())
        return;
    m_startMs = AnimationDriver::instance().now();
    // The first step measures its elapsed time from here, not from the last frame of an earlier
    // burst.
    m_lastMs = m_startMs;
    // The first frame always throws, so even a short burst shows.
    emitOnce(QPointF(width() * m_spec.origin.x(), height() * m_spec.origin.y()));
    // The loop has no end of its own; step() or stop() must end it.
    m_ticker.start([this] { step(); }, 0, 1, kTickerSpan,
                   {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
    update();
}

void ConfettiEmitter::stop()
{
    m_ticker.stop();
    m_particles.clear();
    update();
}

void ConfettiEmitter::emitOnce(QPointF origin)
{
    ++m_emissions;
    for (int i = 0; i < m_spec.particlesPerEmission; ++i) {
        Particle piece;
        piece.position = origin;
        // The random factor runs from -1 up to 1, so a direction of 1.0 gives angles from 0.65 to
        // 1.35 radians.
        const double direction = m_spec.blastDirection
                                     ? *m_spec.blastDirection + (m_random.generateDouble() * 2 - 1) * kDirectionalSpread
                                     : m_random.bounded(2.0 * std::numbers::pi);
        // A maximum below the minimum counts as no range: the bound shrinks to 1e-9 and the force
        // is practically the minimum.
        const double force = m_spec.minBlastForce + m_random.bounded(std::max(0.0, m_spec.maxBlastForce - m_spec.minBlastForce) + 1e-9);
        piece.velocity = QPointF(std::cos(direction) * force, std::sin(direction) * force);
        // One draw serves both width and height, so they grow together: 0.5 with the default sizes
        // gives 25 by 12.5.
        const double t = m_random.generateDouble();
        piece.size = QSizeF(m_spec.minimumSize.width() + t * (m_spec.maximumSize.width() - m_spec.minimumSize.width()),
                            m_spec.minimumSize.height() + t * (m_spec.maximumSize.height() - m_spec.minimumSize.height()));
        piece.color = m_spec.colors[size_t(m_random.bounded(int(m_spec.colors.size())))];
        piece.angle = m_random.bounded(std::numbers::pi);
        piece.spin = (m_random.generateDouble() * 2 - 1) * kMaxSpin;
        piece.tumble = m_random.bounded(2.0 * std::numbers::pi);
        m_particles.push_back(piece);
    }
}

void ConfettiEmitter::step()
{
    const qint64 now = AnimationDriver::instance().now();
    // A 500 ms gap moves the pieces by only 100 ms, or 6 frames. The slow test below uses the full
    // gap instead of this capped value.
    const qint64 elapsed = std::min(now - m_lastMs, kMaxStepMs);
    const bool slow = m_spec.pauseEmissionWhenSlow && now - m_lastMs > kSlowFrameMs;
    m_lastMs = now;
    const double frames = elapsed / kFrameMs;
    const bool emitting = now - m_startMs < m_spec.burstDuration.count();
    // At most one emission per step. With frequency 0.02, a 3-frame step has a chance of 1 -
    // 0.98^3, about 0.059, so the average rate hardly depends on the frame rate.
    if (emitting && !slow && frames > 0) {
        // The chance per frame, over however many frames this step stands for.
        const double chance = 1.0 - std::pow(1.0 - std::clamp(m_spec.emissionFrequency, 0.0, 1.0), frames);
        if (m_random.generateDouble() < chance)
            emitOnce(QPointF(width() * m_spec.origin.x(), height() * m_spec.origin.y()));
    }
    // Drag compounds per frame: 0.04 over 3 frames leaves 0.96^3, about 0.885 of the speed.
    const double keep = std::pow(1.0 - std::clamp(m_spec.drag, 0.0, 1.0), frames);
    // The top margin is 20 times larger, 800 pixels, so pieces blown up above the widget survive
    // to fall back into view.
    const QRectF area = QRectF(rect()).adjusted(-kOffscreenMargin, -kOffscreenMargin * 20, kOffscreenMargin, kOffscreenMargin);
    std::erase_if(m_particles, [&](Particle &piece) {
        // Velocity changes before position, so this step already moves at the new speed. With the
        // defaults, 10 pixels per frame downward becomes 9.7 after one frame.
        piece.velocity = piece.velocity * keep + QPointF(0, m_spec.gravity * frames);
        piece.position += piece.velocity * frames;
        piece.angle += piece.spin * frames;
        piece.tumble += kTumbleSpeed * frames;
        return !area.contains(piece.position);
    });
    // Both conditions matter: during the burst the air may be empty between emissions, and after
    // it the remaining pieces still need steps.
    if (!emitting && m_particles.empty())
        m_ticker.stop();
    update();
}

void ConfettiEmitter::paintEvent(QPaintEvent *)
{
    if (m_particles.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const Particle &piece : m_particles) {
        p.save();
        p.translate(piece.position);
        p.rotate(qRadiansToDegrees(piece.angle));
        // The flip about the long axis narrows the piece as it turns.
        p.scale(1, std::cos(piece.tumble));
        p.setBrush(piece.color);
        // Centred on the translated origin, so the piece turns and flips about its own middle.
        p.drawRect(QRectF(-piece.size.width() / 2, -piece.size.height() / 2, piece.size.width(), piece.size.height()));
        p.restore();
    }
}

} // namespace kelvra::ui

#include "moc_confetti_emitter.cpp"
