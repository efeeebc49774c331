/*
 * Turns pointer positions and arrow keys into a value within a range, and draws the track, ticks
 * and thumb from it. New values pass through clampSnap before they are stored, which keeps m_value
 * inside the range and on a division when there are any. User input goes through moveTo, which
 * reports a change to onChanged, while setRange and setValue store silently. Hit testing and
 * painting share track(), so the thumb lands where the pointer is, up to snapping.
 */
#include "features/screens/simulations/widgets/config/config_slider.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSliderThumb = 10;        // radius
constexpr qreal kSliderTrack = 4;         // height
constexpr int kSliderHeight = ui::space::Px40;
constexpr qreal kSliderTickRadius = 1;
} // namespace

ConfigSlider::ConfigSlider(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Slider);
}

QSize ConfigSlider::sizeHint() const
{
    return {ui::space::Px48 * 4, kSliderHeight};
}

void ConfigSlider::setRange(double min, double max, int divisions)
{
    m_min = min;
    // A reversed range collapses onto its minimum: 10 and 5 become 10 to 10. std::clamp in
    // clampSnap relies on this, as its low bound must not exceed the high one.
    m_max = std::max(min, max);
    m_divisions = std::max(0, divisions);
    // The old value is refitted to the new range without a report. Set the range before the value:
    // with the initial range of 0 to 1, setValue(30) would store 1.
    m_value = clampSnap(m_value);
    update();
}

void ConfigSlider::setValue(double value)
{
    m_value = clampSnap(value);
    setAccessibleDescription(QString::number(m_value));
    update();
}

double ConfigSlider::clampSnap(double v) const
{
    v = std::clamp(v, m_min, m_max);
    if (m_divisions > 0 && m_max > m_min) {
        const double step = (m_max - m_min) / m_divisions;
        // Steps are counted from the minimum, not from zero. In a range of 10 to 60 with 5
        // divisions the step is 10, so 37 lies 2.7 steps in, rounds to 3 and becomes 40.
        v = m_min + std::round((v - m_min) / step) * step;
    }
    return v;
}

QRectF ConfigSlider::track() const
{
    // The track stops one thumb radius short of each side, so the thumb is not cut off at either
    // end.
    return QRectF(kSliderThumb, (height() - kSliderTrack) / 2, std::max<qreal>(0, width() - 2 * kSliderThumb), kSliderTrack);
}

double ConfigSlider::valueAt(qreal x) const
{
    const QRectF t = track();
    // A pointer beyond an end counts as that end. In a widget 220 wide the track runs from 10 to
    // 210, so x = 60 gives 0.25. A track of no width yields the minimum.
    const double f = t.width() > 0 ? std::clamp((x - t.left()) / t.width(), 0.0, 1.0) : 0.0;
    return clampSnap(m_min + f * (m_max - m_min));
}

void ConfigSlider::moveTo(double v)
{
    v = clampSnap(v);
    // Compared after snapping, so a drag within one division reports nothing, nor does an arrow
    // key pressed at the end of the range.
    if (v == m_value)
        return;
    // Stored before onChanged runs, so a handler that reads value() gets the new one.
    m_value = v;
    update();
    if (onChanged)
        onChanged(v);
}

void ConfigSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        moveTo(valueAt(event->position().x()));
}

void ConfigSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Move events carry no single button, so the held ones are checked through buttons().
    if (event->buttons() & Qt::LeftButton)
        moveTo(valueAt(event->position().x()));
}

void ConfigSlider::keyPressEvent(QKeyEvent *event)
{
    // Without divisions a key press moves the value by one whole unit, whatever the range.
    const double step = m_divisions > 0 ? (m_max - m_min) / m_divisions : 1.0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        moveTo(m_value - step);
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        moveTo(m_value + step);
    else
        QWidget::keyPressEvent(event);
}

void ConfigSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    const double f = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0;
    const qreal x = t.left() + f * t.width();
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Outline.color());
    p.drawRoundedRect(t, kSliderTrack / 2, kSliderTrack / 2);
    p.setBrush(ui::color::Accent.color());
    p.drawRoundedRect(QRectF(t.left(), t.top(), x - t.left(), t.height()), kSliderTrack / 2, kSliderTrack / 2);
    // Both ends get a tick, so 4 divisions draw 5. Above 48 divisions the ticks are left out, but
    // the value still snaps.
    if (m_divisions > 0 && m_divisions <= 48) {
        p.setBrush(ui::color::TextPrimary.withAlpha(0.5).color());
        for (int i = 0; i <= m_divisions; ++i)
            p.drawEllipse(QPointF(t.left() + t.width() * i / m_divisions, t.center().y()), kSliderTickRadius, kSliderTickRadius);
    }
    p.setBrush(ui::color::Accent.color());
    p.drawEllipse(QPointF(x, t.center().y()), kSliderThumb, kSliderThumb);
}

} // namespace kelvra

#include "moc_config_slider.cpp"
