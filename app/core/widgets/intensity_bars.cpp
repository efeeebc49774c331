/*
 * Keeps one animated value per bar, 0 idle to 1 lit, and paints each bar in a blend of two colours
 * by that value. setLevel() starts the fades, whose callback asks for a repaint. Bars are numbered
 * from 1 in the geometry and colour methods, but from 0 in the array.
 */
#include "core/widgets/intensity_bars.h"

#include "core/widgets/onboarding_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kIntensityBarsBarWidth = 0.3;      // of the size
constexpr qreal kBaseHeight = 0.35;   // of the size, plus a step per bar
constexpr qreal kStepHeight = 0.1625; // of the size
constexpr qreal kBarGap = 2.5;
constexpr qreal kIntensityBarsRadius = ui::radius::Px2;
constexpr int kFadeBaseMs = 200;
constexpr int kFadeStepMs = 50;
} // namespace

IntensityBars::IntensityBars(int level, qreal size, QWidget *parent)
    : QWidget(parent), m_level(std::clamp(level, 0, 4)), m_size(size)
{
    // The first level is shown at once, without a fade.
    for (int i = 0; i < 4; ++i)
        m_lit[i].jumpTo(i < m_level ? 1 : 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IntensityBars::setLevel(int level)
{
    level = std::clamp(level, 0, 4);
    // An unchanged level returns early and leaves running fades alone.
    if (level == m_level)
        return;
    m_level = level;
    for (int i = 0; i < 4; ++i) {
        ui::AnimationOptions options;
        options.easing = QEasingCurve::Linear;
        // The four fades start together but last 250, 300, 350 and 400 ms, so bars further right
        // finish later.
        m_lit[i].animateTo([this] { update(); }, i < m_level ? 1 : 0,
                           std::chrono::milliseconds(kFadeBaseMs + kFadeStepMs * (i + 1)), options);
    }
}

QRectF IntensityBars::barRect(int i) const
{
    // At size 22 a bar is 6.6 wide and starts 9.1 after the one before. Bar 1 is 11.275 high and
    // bar 4 the full 22, since 0.35 + 4 × 0.1625 = 1; subtracting the height from the size puts
    // them on one base line.
    const qreal w = kIntensityBarsBarWidth * m_size;
    const qreal h = (kBaseHeight + kStepHeight * i) * m_size;
    const qreal x = (i - 1) * (w + kBarGap);
    return {x, m_size - h, w, h};
}

QColor IntensityBars::barColor(int i) const
{
    return ui::blend(onboarding_palette::Track, onboarding_palette::Orange, m_lit[i - 1].value());
}

QSize IntensityBars::sizeHint() const
{
    // Rounded up so the last bar is not cut: at size 22 it ends at 33.9, giving 34 × 22.
    return {int(std::ceil(barRect(4).right())), int(std::ceil(m_size))};
}

void IntensityBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 1; i <= 4; ++i) {
        p.setBrush(barColor(i));
        p.drawRoundedRect(barRect(i), kIntensityBarsRadius, kIntensityBarsRadius);
    }
}

} // namespace kelvra

#include "moc_intensity_bars.cpp"
