/*
 * Draws a rounded track with a gradient fill that glides to the latest value. The value is stored
 * as given, while the animation's target and the drawn share are both held to 0..1.
 */
#include "features/user/presentation/stages/stage_bar.h"

#include "core/motion/app_motion.h"
#include "features/user/presentation/stages/stage_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kStageBarTrackAlpha = 0.07;
constexpr int kStageBarMinWidth = ui::space::Px40;
} // namespace

StageBar::StageBar(double value, QColor from, QColor to, int height, QWidget *parent)
    : QWidget(parent), m_value(value), m_from(from), m_to(to), m_height(height)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Called directly because setValue would return at once, m_value already being equal to the
    // value.
    glideTo(value);
}

void StageBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    glideTo(value);
}

void StageBar::glideTo(double value)
{
    // The one stage change that jumps under reduced motion.
    const double target = std::clamp(value, 0.0, 1.0);
    m_fill.animateTo([this] { update(); }, target, AppMotion::duration(kGlide),
                     {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
}

double StageBar::fillFactor() const
{
    const double shown = std::clamp(m_fill.value(), 0.0, 1.0);
    return shown > 0 ? shown : kEmptyFactor;
}

QSize StageBar::sizeHint() const
{
    return {kStageBarMinWidth, m_height};
}

QSize StageBar::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the bar below its preferred width, while the height stays.
    return {0, m_height};
}

void StageBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(0, 0, width(), m_height);
    const qreal r = track.height() / 2;
    p.setBrush(ui::withAlpha(stage_palette::Tint, kStageBarTrackAlpha));
    p.drawRoundedRect(track, r, r);
    const QRectF fill(0, 0, fillWidth(), m_height);
    QLinearGradient gradient(fill.topLeft(), fill.bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    p.setBrush(gradient);
    // A fill shorter than the track's height needs a smaller corner radius: with a height of 8 and
    // a fill 5 wide, it is 2.5 instead of 4.
    const qreal fr = std::min(r, fill.width() / 2);
    p.drawRoundedRect(fill, fr, fr);
}

} // namespace kelvra

#include "moc_stage_bar.cpp"
