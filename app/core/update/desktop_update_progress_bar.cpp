/*
 * Draws the download's bar and keeps its sweep running only while the widget is visible and has no
 * fraction. setFraction and the show event both go through syncSweep, which starts or stops the
 * animation; an animation step just asks for a repaint, and paintEvent then reads the current
 * value.
 */
#include "core/update/desktop_update_progress_bar.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kUpdateBarHeight = ui::space::Px6;
constexpr double kSweepSegment = 0.3; // of the track's width
constexpr auto kSweepPeriod = std::chrono::milliseconds(1200);
} // namespace

DesktopUpdateProgressBar::DesktopUpdateProgressBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DesktopUpdateProgressBar::sizeHint() const
{
    return {ui::space::Px48 * 4, kUpdateBarHeight};
}

void DesktopUpdateProgressBar::setFraction(std::optional<double> fraction)
{
    if (fraction)
        fraction = std::clamp(*fraction, 0.0, 1.0);
    m_fraction = fraction;
    syncSweep();
    update();
}

void DesktopUpdateProgressBar::syncSweep()
{
    if (m_fraction || !isVisible()) {
        m_sweep.stop();
        return;
    }
    // A sweep already running is left alone; otherwise repeated calls without a fraction would
    // throw the segment back to the start.
    if (!m_sweep.animating())
        m_sweep.start([this] { update(); }, 0, 1, kSweepPeriod,
                      {.easing = QEasingCurve::InOutSine, .loop = true, .keepsDurationWhenReduced = true});
}

void DesktopUpdateProgressBar::showEvent(QShowEvent *)
{
    syncSweep();
}

void DesktopUpdateProgressBar::hideEvent(QHideEvent *)
{
    m_sweep.stop();
}

void DesktopUpdateProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect());
    const qreal r = track.height() / 2;
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(track, r, r);
    p.setBrush(ui::color::Gold.color());
    if (m_fraction) {
        p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * *m_fraction, track.height())), r, r);
        return;
    }
    const qreal w = track.width() * kSweepSegment;
    // Moves the segment from just left of the track to just right of it, so the loop's jump back
    // is not seen. With a track 200 wide, w is 60 and x goes from -60 through 70 (centred) to 200.
    const qreal x = track.left() - w + (track.width() + w) * m_sweep.value();
    p.setClipRect(track);
    p.drawRoundedRect(QRectF(x, track.top(), w, track.height()), r, r);
}

} // namespace kelvra

#include "moc_desktop_update_progress_bar.cpp"
