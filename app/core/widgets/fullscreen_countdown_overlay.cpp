/*
 * Draws a countdown and reacts to each change of its seconds. FullscreenCountdownOverlay holds the
 * state; CountdownContent paints it, reading seconds, heading and pulse back through its owner
 * pointer, and CountdownRing supplies the rules for size, colour and arc. Changes come in through
 * setSecondsRemaining, which refreshes the accessible texts, lets onSecondsChanged start the
 * pulse, the sound and the completion call, and then asks for a repaint. The overlay does not
 * count by itself: the caller has to supply every new value.
 */
#include "core/widgets/fullscreen_countdown_overlay.h"

#include "core/utils/audio_helper.h"
#include "core/utils/responsive.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kWideScreen = 600;
constexpr int kWideRing = 200;
constexpr int kNarrowRing = 160;
constexpr int kOrangeFrom = 10;
constexpr int kRedFrom = 5;
constexpr int kPurpleFrom = 11;
constexpr double kBigNumber = 72;
constexpr double kSmallNumber = 56;
constexpr double kPulseTo = 1.15;
constexpr std::chrono::milliseconds kCountdownPulse{400};
constexpr int kSoundFrom = 5;
constexpr double kHeadingText = 16;
constexpr double kCountdownCaption = 13;
constexpr double kCountdownGap = 20;
constexpr int kCountdownWidth = 320;
constexpr int kFullCircle = 360 * 16;
constexpr int kTopAngle = 90 * 16;

// What the overlay shows in its centre, drawn from the overlay's state.
class CountdownContent : public QWidget {
public:
    // The owner is still being constructed when this runs, so the pointer may only be stored here.
    // The accessible name, which depends on the owner's seconds, is set later in the owner's
    // constructor body.
    explicit CountdownContent(const FullscreenCountdownOverlay *owner) : m_owner(owner)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        ui::setAccessibleRole(this, QAccessible::StaticText);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const Responsive rs(this);
        const double heading = QFontMetricsF(ui::font(ui::TextStyle{rs.text(kHeadingText), ui::FontWeight::Medium})).height();
        const double caption = QFontMetricsF(ui::font(ui::TextStyle{rs.text(kCountdownCaption)})).height();
        const int ring = CountdownRing::side(rs.width());
        // Adds up the same parts that paintEvent stacks, so both must change together. The ring's
        // side is not scaled by Responsive, unlike the texts and gaps; rounding up keeps the last
        // line from being cut.
        return {std::max(kCountdownWidth, ring), int(std::ceil(heading + 2 * rs.space(kCountdownGap) + ring + caption))};
    }

protected:
    /*
        A prova começa em          16 scaled, grey
        20
        ( ring 200 or 160 )        track, arc, number over "seg"; scaled by the pulse
        20
        Prepare-se!                13 scaled, muted; only above 0
    */
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Responsive rs(this);
        const int seconds = m_owner->seconds();
        const QFont headingFont = ui::font(ui::TextStyle{rs.text(kHeadingText), ui::FontWeight::Medium});
        const double headingHeight = QFontMetricsF(headingFont).height();
        p.setFont(headingFont);
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(0, 0, width(), headingHeight), Qt::AlignCenter, m_owner->heading());

        const int side = CountdownRing::side(rs.width());
        const QRectF ring((width() - side) / 2.0, headingHeight + rs.space(kCountdownGap), side, side);
        const QColor color = CountdownRing::colorFor(seconds);
        p.save();
        // Moving the origin to the ring's centre, scaling and moving back makes the ring grow
        // around its centre instead of the widget's corner. Heading and bottom line are drawn
        // outside this save and restore, so they do not pulse.
        p.translate(ring.center());
        p.scale(m_owner->pulse(), m_owner->pulse());
        p.translate(-ring.center());
        // The full track goes first, so that the progress arc lies over it.
        CountdownRing::paintRing(p, ring, 1, ui::color::Hairline.color());
        CountdownRing::paintRing(p, ring, CountdownRing::progress(seconds), color);
        const QFont number = ui::font(ui::TextStyle{rs.text(CountdownRing::numberSize(seconds)), ui::FontWeight::ExtraBold, 0, 1});
        const QFont caption = ui::font(ui::TextStyle{rs.text(kCountdownCaption), ui::FontWeight::Medium});
        // Ascent alone, as digits normally have no descenders: the caption sits close under the
        // number, and the two are centred as one block.
        const double numberHeight = QFontMetricsF(number).ascent();
        const double captionHeight = QFontMetricsF(caption).height();
        const double top = ring.center().y() - (numberHeight + captionHeight) / 2;
        p.setFont(number);
        p.setPen(color);
        p.drawText(QRectF(ring.left(), top, ring.width(), numberHeight), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::number(seconds));
        p.setFont(caption);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(ring.left(), top + numberHeight, ring.width(), captionHeight), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("seg"));
        p.restore();

        if (m_owner->showsPrepare()) {
            p.setFont(ui::font(ui::TextStyle{rs.text(kCountdownCaption)}));
            p.setPen(ui::color::TextMuted.color());
            p.drawText(QRectF(0, ring.bottom() + rs.space(kCountdownGap), width(), height()), Qt::AlignHCenter | Qt::AlignTop,
                       QStringLiteral("Prepare-se!"));
        }
    }

private:
    const FullscreenCountdownOverlay *m_owner;
};
} // namespace

int CountdownRing::side(double screenWidth)
{
    return screenWidth >= kWideScreen ? kWideRing : kNarrowRing;
}

double CountdownRing::progress(int seconds, int total)
{
    // 15 of 30 gives 0.5 and 45 of 30 is held at a full ring; a total of zero or less gives 0
    // instead of a division by zero.
    return total > 0 ? std::clamp(double(seconds) / total, 0.0, 1.0) : 0.0;
}

QColor CountdownRing::colorFor(int seconds)
{
    // 11 and up is accent, 10 to 6 warning, 5 and below danger, zero and negative values included.
    if (seconds >= kPurpleFrom)
        return ui::color::Accent.color();
    if (seconds > kRedFrom && seconds <= kOrangeFrom)
        return ui::color::Warning.color();
    return ui::color::Danger.color();
}

double CountdownRing::numberSize(int seconds)
{
    // Shares its threshold with the colour rule, so moving kOrangeFrom also moves the change of
    // number size.
    return seconds < kOrangeFrom ? kBigNumber : kSmallNumber;
}

void CountdownRing::paintRing(QPainter &painter, const QRectF &box, double progress, const QColor &color, qreal stroke)
{
    // Without this return the round cap would leave a dot at the top for an empty ring.
    if (progress <= 0)
        return;
    // The pen lies half outside its path, so the radius gives up half the stroke: a box of 200
    // with stroke 10 gives 95, and the outer edge just touches the box.
    const qreal radius = (box.width() - stroke) / 2;
    const QRectF circle(box.center().x() - radius, box.center().y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    if (progress >= 1)
        painter.drawEllipse(circle);
    else
        painter.drawArc(circle, kTopAngle, -int(std::lround(progress * kFullCircle)));
    painter.restore();
}

FullscreenCountdownOverlay::FullscreenCountdownOverlay(int secondsRemaining, bool playSound,
                                                       std::function<void()> onComplete, QWidget *parent)
    : FullscreenOverlay(new CountdownContent(this), parent), m_seconds(secondsRemaining), m_playSound(playSound),
      m_onComplete(std::move(onComplete))
{
    content()->setAccessibleName(heading());
}

double FullscreenCountdownOverlay::pulse() const
{
    // Maps the controller's 0 to 1 onto a scale of 1 to 1.15; a value of 0.5 gives 1.075.
    return 1 + (kPulseTo - 1) * m_pulseCtrl.value();
}

QString FullscreenCountdownOverlay::heading() const
{
    return m_seconds >= 1 ? QStringLiteral("A prova começa em") : QStringLiteral("Iniciando...");
}

void FullscreenCountdownOverlay::setSecondsRemaining(int seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    content()->setAccessibleName(heading());
    content()->setAccessibleDescription(QString::number(seconds));
    onSecondsChanged();
    content()->update();
}

void FullscreenCountdownOverlay::onSecondsChanged()
{
    const QPointer<QWidget> view(content());
    // Grows the ring for 400 ms, then onFinished brings it back in another 400 ms if the overlay
    // is visible. At one change per second both halves fit; a quicker change starts again from 0.
    m_pulseCtrl.start([view] { if (view) view->update(); }, 0, 1, kCountdownPulse,
                      {.easing = QEasingCurve::OutQuad, .onFinished = [this] {
                           if (isVisible())
                               m_pulseCtrl.animateTo([this] { content()->update(); }, 0, kCountdownPulse, {.easing = QEasingCurve::OutQuad});
                       }});
    // m_lastSounded matters when the clock jumps back: 3, 8, 3 sounds for the first 3 and stays
    // silent for the second.
    if (m_playSound && m_seconds >= 1 && m_seconds <= kSoundFrom && m_seconds != m_lastSounded) {
        m_lastSounded = m_seconds;
        fireAndForget(AudioHelper::play(QStringLiteral("countdown")), "AudioHelper.play countdown");
    }
    // Below 1 rather than equal to 0, so a clock that skips from 2 to -1 still completes. The flag
    // is set before the call, so a callback that changes the seconds again cannot complete twice.
    if (m_seconds < 1 && !m_completed) {
        m_completed = true;
        if (m_onComplete)
            m_onComplete();
    }
}

} // namespace kelvra

#include "moc_fullscreen_countdown_overlay.cpp"
