/*
 * Draws a horizontal bar whose filled part moves towards a target. m_value is the sanitized target
 * and m_drawn the figure on screen; setValue changes the first and growTo sends the second after
 * it, repainting as it moves. Until m_started is set, new values are only stored, and the first
 * showEvent then grows the bar from 0. The drawing itself is in the static paintBar, which needs
 * no widget state.
 */
#include "core/widgets/app_progress_bar.h"

#include "core/motion/app_motion.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kGrow = 900ms;
constexpr qreal kFillStartAlpha = 0.85;
constexpr qreal kSheenMinHeight = 8;
constexpr double kSheenMinValue = 0.02;
constexpr qreal kSheenHeight = 0.34; // of the bar's height
constexpr qreal kSheenInset = 0.25;  // of the bar's height, left and right
constexpr qreal kSheenPeak = 0.22;
} // namespace

AppProgressBar::AppProgressBar(double value, QColor fill, qreal height, std::optional<QColor> track, QWidget *parent)
    : QWidget(parent), m_value(sanitize(value)), m_fill(std::move(fill)), m_height(height),
      m_track(track.value_or(QColor(ui::color::Hairline)))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(m_height)));
    // With reduced motion the bar is at its value from the start, and setting m_started keeps
    // showEvent from growing it.
    if (AppMotion::isReduced()) {
        m_drawn.jumpTo(m_value);
        m_started = true;
    }
}

double AppProgressBar::sanitize(double value)
{
    // Tested before clamping because NaN would pass through std::clamp unchanged. Infinity gives 0
    // as well, not 1.
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

bool AppProgressBar::sheenFor(qreal height, double drawnValue)
{
    return height >= kSheenMinHeight && drawnValue > kSheenMinValue;
}

void AppProgressBar::setValue(double value)
{
    value = sanitize(value);
    // Setting the same value again must not restart a running animation.
    if (value == m_value)
        return;
    m_value = value;
    if (m_started)
        growTo(value);
}

void AppProgressBar::growTo(double value)
{
    m_drawn.animateTo([this] { update(); }, value, AppMotion::duration(kGrow), {.easing = QEasingCurve::OutQuart});
}

void AppProgressBar::showEvent(QShowEvent *)
{
    // Hiding and showing the bar again does not replay the growth.
    if (m_started)
        return;
    m_started = true;
    growTo(m_value);
}

QSize AppProgressBar::sizeHint() const
{
    return {120, int(std::ceil(m_height))};
}

QRectF AppProgressBar::fillRect() const
{
    // The widget's height is rounded up, so a 6.5 px bar sits in 7 px with 0.25 above and below.
    // paintEvent computes the same track.
    const QRectF track(0, (height() - m_height) / 2, width(), m_height);
    return {track.left(), track.top(), track.width() * drawnValue(), track.height()};
}

void AppProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBar(p, QRectF(0, (height() - m_height) / 2, width(), m_height), drawnValue(), m_fill, m_track);
}

void AppProgressBar::paintBar(QPainter &p, const QRectF &track, double value, const QColor &fillColor, const QColor &trackColor)
{
    // The painter may belong to another view, so its pen, brush and hints are put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal barHeight = track.height();
    const qreal radius = std::min<qreal>(ui::radius::Pill, barHeight / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, radius, radius);

    // The value is used as it comes: outside 0..1 the fill would not match the track, so callers
    // pass a sanitized one.
    const QRectF fill(track.left(), track.top(), track.width() * value, track.height());
    if (fill.width() > 0) {
        QColor start = fillColor;
        // Scales the colour's own alpha, so a fill at 0.5 starts at 0.425.
        start.setAlphaF(float(fillColor.alphaF() * kFillStartAlpha));
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, fillColor);
        p.setBrush(gradient);
        // A fill narrower than its round ends gets a smaller horizontal radius: 4 px wide gives at
        // most 2.
        p.drawRoundedRect(fill, std::min(radius, fill.width() / 2), radius);
        if (sheenFor(barHeight, value)) {
            const qreal inset = kSheenInset * barHeight;
            // On a 10 px bar the sheen is 3.4 px tall and starts 2.5 px in from each end; a fill
            // under 5 px wide leaves it a width of 0.
            const QRectF sheen(fill.left() + inset, fill.top(), std::max<qreal>(0, fill.width() - 2 * inset),
                               kSheenHeight * barHeight);
            QLinearGradient shine(sheen.topLeft(), sheen.topRight());
            shine.setColorAt(0, ui::color::TextPrimary.withAlpha(0).color());
            shine.setColorAt(0.5, ui::color::TextPrimary.withAlpha(kSheenPeak).color());
            shine.setColorAt(1, ui::color::TextPrimary.withAlpha(0).color());
            p.setBrush(shine);
            p.drawRoundedRect(sheen, std::min(radius, sheen.height() / 2), std::min(radius, sheen.height() / 2));
        }
    }
    p.restore();
}

} // namespace kelvra

#include "moc_app_progress_bar.cpp"
