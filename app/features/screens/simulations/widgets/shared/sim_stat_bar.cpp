/*
 * Paints a horizontal bar whose fill follows an animated fraction. The target is clamped and
 * stored; the first show starts the animation towards it, and later calls to setFill() move it on
 * from there. fillRight() and markerRect() derive the geometry from the current width, and
 * paintEvent() draws from them, so both stay right after a resize.
 */
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"

#include "core/motion/app_motion.h"
#include "core/motion/sim_motion.h"
#include "platform/ui/shadow_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kBarPreferredWidth = 160;

// Multiplies the colour's own alpha, so a translucent bar colour stays translucent.
QColor barWithAlpha(QColor c, double opacity)
{
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}
} // namespace

SimStatBar::SimStatBar(double fill, QColor color, int height, std::optional<double> marker, std::optional<QColor> markerColor,
                       QWidget *parent)
    : QWidget(parent), m_target(std::clamp(fill, 0.0, 1.0)), m_color(std::move(color)),
      m_marker(marker ? std::optional<double>(std::clamp(*marker, 0.0, 1.0)) : std::nullopt),
      m_markerColor(markerColor.value_or(sim_motion::kMarker))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SimStatBar::sizeHint() const
{
    return {kBarPreferredWidth, height()};
}

void SimStatBar::setFill(double fill)
{
    m_target = std::clamp(fill, 0.0, 1.0);
    // Until the bar has been shown the target is only stored, so the fill is not spent while
    // nobody can see it.
    if (m_started)
        fillTo(m_target);
}

void SimStatBar::fillTo(double fill)
{
    m_fill.animateTo([this] { update(); }, fill, AppMotion::duration(sim_motion::kFill), {.easing = sim_motion::easeOutQuart()});
}

void SimStatBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    fillTo(m_target);
}

qreal SimStatBar::fillRight() const
{
    return width() * m_fill.value();
}

// Returns nothing without a marker. The upper bound is itself held at zero or more, because
// std::clamp needs ordered bounds even when the bar is narrower than the tick.
std::optional<QRectF> SimStatBar::markerRect() const
{
    if (!m_marker)
        return std::nullopt;
    // Centred on its fraction, kept inside the bar: flush left at 0, flush right at 1.
    const qreal left = std::clamp(width() * *m_marker - kMarkerWidth / 2, 0.0, std::max<qreal>(0, width() - kMarkerWidth));
    // In a bar 100 px wide a marker at 0.5 starts at 49, and one at 1 starts at 98 instead of 99.
    return QRectF(left, 0, kMarkerWidth, height());
}

void SimStatBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    p.setBrush(sim_motion::kTrack);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    const qreal right = fillRight();
    if (right > 0) {
        const QRectF fill(0, 0, right, height());
        ui::paintShadow(p, fill, radius, ui::ShadowSpec{ui::Rgba(barWithAlpha(m_color, kGlowOpacity).rgba()), 0, 0, kGlowBlur});
        // The gradient spans the filled part, so the full colour sits at the fill's right end at
        // any fraction.
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, barWithAlpha(m_color, kFillFrom));
        gradient.setColorAt(1, m_color);
        p.setBrush(gradient);
        // A fill narrower than its height gets a smaller horizontal radius: 4 px wide and 8 px
        // high gives radii of 2 and 4.
        p.drawRoundedRect(fill, std::min(radius, right / 2), radius);
    }
    if (const auto tick = markerRect()) {
        p.setBrush(m_markerColor);
        p.drawRoundedRect(*tick, kMarkerRadius, kMarkerRadius);
    }
}

} // namespace kelvra

#include "moc_sim_stat_bar.cpp"
