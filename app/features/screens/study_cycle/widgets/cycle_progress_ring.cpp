/*
 * Draws a value as a ring or a straight bar and animates the drawn value toward the stored one. A
 * setter stores the new value at once, but the animation starts only after the first show, so a
 * widget filled while hidden still grows from 0 when it appears. The ring hands its state as a
 * CycleRingPaint snapshot to a child layer, which compares it with the last painted one and keeps
 * the result in a pixmap. The bar has no such cache and paints directly on every update.
 */
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/accessibility.h"

#include <QConicalGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kRingDuration{620};
constexpr std::chrono::milliseconds kBarDuration{520};
constexpr qreal kSweepStartOpacity = 0.65;
constexpr qreal kProgressBarRadius = 4;
constexpr ui::Rgba kRingTrack{0xFF2E2E2E};

double clampUnit(double v)
{
    // NaN and both infinities become 0, because std::clamp would let NaN through into the angle
    // and the width.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

QString percentName(double value)
{
    // The stored value is used, not the animated one, so a screen reader hears the final figure:
    // 0.456 reads "46%".
    return QString::number(int(std::lround(clampUnit(value) * 100))) + QStringLiteral("%");
}

} // namespace

QColor cycleProgressColor(double value, QColor color)
{
    return value >= 1 ? QColor(cyclehome::Gold) : color;
}

//   ╭───╮   track: the full circle in grey
//  │  ·  │  arc: from −90° clockwise over value × 360°, round caps,
//   ╰───╯   a conical sweep from the colour at 65 % to the full colour
void paintCycleRing(QPainter &p, const QRectF &box, const CycleRingPaint &paint)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the circle's line, so half a stroke is taken off each side: a box of 100
    // with a stroke of 8 gives a radius of 46 and an outer edge at exactly 50.
    const qreal r = (std::min(box.width(), box.height()) - paint.stroke) / 2.0;
    if (r <= 0)
        return;
    const QPointF c = box.center();
    const QRectF circle(c.x() - r, c.y() - r, r * 2, r * 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(kRingTrack), paint.stroke));
    p.drawEllipse(circle);
    if (paint.value <= 0)
        return;
    // Qt's conical gradient runs counter-clockwise from its angle; the arc runs clockwise
    // from the top, so the stops are mirrored: 1 at the start (90°), falling to 0 after a turn.
    QConicalGradient sweep(c, 90);
    QColor faint = paint.color;
    // The start opacity multiplies the colour's own alpha, so a translucent colour stays
    // proportionally fainter at the start of the arc.
    faint.setAlphaF(paint.color.alphaF() * kSweepStartOpacity);
    sweep.setColorAt(0, paint.color);
    sweep.setColorAt(1, faint);
    // A closed circle gets flat caps, since a round cap would bulge over the seam at the top where
    // the faint and the full colour meet.
    QPen pen(QBrush(sweep), paint.stroke, Qt::SolidLine, paint.value >= 1 ? Qt::FlatCap : Qt::RoundCap);
    p.setPen(pen);
    if (paint.value >= 1) {
        p.drawEllipse(circle);
        return;
    }
    // Qt counts arc angles in sixteenths of a degree, with negative spans running clockwise: a
    // value of 0.25 starts at 1440 (the top) and spans −1440, a quarter turn.
    p.drawArc(circle, 90 * 16, -int(std::round(paint.value * 360 * 16)));
}

// The ring's own layer: it repaints only when what it draws changed.
class CycleRingLayer : public QWidget {
public:
    explicit CycleRingLayer(CycleProgressRing *ring) : QWidget(ring), m_ring(ring)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void refresh()
    {
        // Called on each animation step and on a colour change. Before the first paint there is no
        // snapshot to compare with, so an update is then always requested.
        const CycleRingPaint now = m_ring->paintState();
        if (m_painted && *m_painted == now)
            return;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const CycleRingPaint now = m_ring->paintState();
        // The cache is also remade when the size or the device pixel ratio changes, for example on
        // a move to another screen. Any other paint event just copies the pixmap and does not
        // count as a paint in notePainted().
        if (!m_painted || !(*m_painted == now) || m_cache.size() != size() * devicePixelRatioF()) {
            m_cache = QPixmap(size() * devicePixelRatioF());
            m_cache.setDevicePixelRatio(devicePixelRatioF());
            m_cache.fill(Qt::transparent);
            QPainter cp(&m_cache);
            paintCycleRing(cp, QRectF(rect()), now);
            m_painted = now;
            m_ring->notePainted();
        }
        QPainter(this).drawPixmap(0, 0, m_cache);
    }

private:
    CycleProgressRing *m_ring;
    std::optional<CycleRingPaint> m_painted;
    QPixmap m_cache;
};

CycleProgressRing::CycleProgressRing(double value, qreal diameter, qreal stroke, QColor color, QWidget *center, QWidget *parent)
    : QWidget(parent), m_value(value), m_color(color), m_diameter(diameter), m_stroke(stroke), m_center(center)
{
    const int side = int(std::round(diameter));
    setFixedSize(side, side);
    ui::setAccessibleRole(this, QAccessible::ProgressBar);
    setAccessibleName(percentName(value));
    auto *layer = new CycleRingLayer(this);
    m_layer = layer;
    if (center) {
        center->setParent(this);
        // The layer was created first; raising the centre keeps it above the layer, which covers
        // the whole ring.
        center->raise();
    }
}

CycleProgressRing::~CycleProgressRing() = default;

CycleRingPaint CycleProgressRing::paintState() const
{
    // The colour comes from the stored value and the arc from the animated one, so going from 0.8
    // to 1 turns the ring gold at once while the arc is still closing.
    return CycleRingPaint{m_shown.value(), m_stroke, shownColor()};
}

QSize CycleProgressRing::sizeHint() const
{
    const int side = int(std::round(m_diameter));
    return QSize(side, side);
}

void CycleProgressRing::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
    if (m_center) {
        // The centre gets its preferred size, cut to the ring's own, and is then centred by hand
        // because the ring has no layout.
        const QSize hint = m_center->sizeHint().boundedTo(size());
        m_center->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
    }
}

void CycleProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        animateToValue();
    }
}

void CycleProgressRing::animateToValue()
{
    m_shown.animateTo([this] { static_cast<CycleRingLayer *>(m_layer)->refresh(); }, clampUnit(m_value), kRingDuration);
    // The colour may have changed together with the value, so the layer is checked now instead of
    // at the next animation step.
    static_cast<CycleRingLayer *>(m_layer)->refresh();
}

void CycleProgressRing::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleName(percentName(value));
    if (m_started)
        animateToValue();
}

void CycleProgressRing::setColor(QColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    static_cast<CycleRingLayer *>(m_layer)->refresh();
}

CycleProgressBar::CycleProgressBar(double value, QColor color, qreal height, QWidget *parent)
    : QWidget(parent), m_value(value), m_color(color)
{
    // At least one pixel is kept, so a height of 0.4, which rounds to 0, still leaves a visible
    // bar.
    setFixedHeight(std::max(1, int(std::round(height))));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::ProgressBar);
    setAccessibleName(percentName(value));
}

void CycleProgressBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        animateToValue();
    }
}

void CycleProgressBar::animateToValue()
{
    m_shown.animateTo([this] { update(); }, clampUnit(m_value), kBarDuration);
}

void CycleProgressBar::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleName(percentName(value));
    if (m_started)
        animateToValue();
}

void CycleProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kRingTrack));
    p.drawRoundedRect(QRectF(rect()), kProgressBarRadius, kProgressBarRadius);
    const double v = m_shown.value();
    if (v > 0) {
        p.setBrush(shownColor());
        // The fill is a share of the current width, so a resize needs no new animation: 0.25 of a
        // 200-wide bar fills 50.
        p.drawRoundedRect(QRectF(0, 0, width() * v, height()), kProgressBarRadius, kProgressBarRadius);
    }
}

} // namespace kelvra

#include "moc_cycle_progress_ring.cpp"
