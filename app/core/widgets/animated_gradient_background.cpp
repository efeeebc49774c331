/*
 * Animates a backdrop of one linear gradient and three radial glows behind a child widget. The
 * ticker turns elapsed time into a phase and marks the cached frame stale; the frame itself is
 * rendered later, by whichever asks first, the widget's own paintEvent or paintUnder for a
 * descendant. geometryAt derives all positions from the phase and a size alone. Showing the
 * widget, a motion setting change and a navigator's cover change lead to evaluate, which decides
 * whether the ticker runs; hiding stops it directly.
 */
#include "core/widgets/animated_gradient_background.h"

#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// The gradient's sway: its ends move by these amplitudes at these rates of the angle.
constexpr double kSwayX = 0.15, kSwayXRate = 0.4;
constexpr double kSwayY = 0.12, kSwayYRate = 0.3;
constexpr QPointF kGradientReach{0.6, 0.8};
// Each orb drifts about its base point by these fractions of the area.
constexpr double kDriftX = 0.18, kDriftY = 0.14, kDriftYRate = 0.8;

// Base point as fractions of the area's width and height, radius as a fraction of its shorter
// side; speed multiplies the phase angle.
struct OrbSpec {
    ui::Rgba colour;
    double baseX, baseY, radius, speed;
};
constexpr std::array<OrbSpec, 3> kOrbs{{
    {ui::color::Accent.withAlpha(0.12), 0.15, 0.2, 0.55, 1.0},
    {ui::Rgba{0xFF3D1E4D}.withAlpha(0.09), 0.8, 0.65, 0.45, 0.7},
    {ui::color::Gold.withAlpha(0.04), 0.5, 0.85, 0.35, 1.3},
}};
// The frame is rendered at this fraction of the widget's size and drawn scaled up: the
// picture is nothing but soft gradients, and a sixteenth of the pixels keeps each tick cheap.
constexpr qreal kFrameScale = 0.25;
constexpr ui::Rgba kDefaultStart{0xFF1A1A1A};
constexpr ui::Rgba kDefaultEnd{0xFF1A1A2E};

// Maps -1 to 0 and 1 to the full extent: x = -0.6 in a width of 400 lands at 80.
QPointF toPixels(QPointF alignment, QSizeF size)
{
    return {(alignment.x() + 1) / 2 * size.width(), (alignment.y() + 1) / 2 * size.height()};
}

// The search starts at the parent, so a backdrop passed in does not find itself.
AnimatedGradientBackground *backdropAbove(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *b = qobject_cast<AnimatedGradientBackground *>(w))
            return b;
    }
    return nullptr;
}

} // namespace

// The end point mirrors the start, so the gradient turns about the centre of the area. At phase 0
// the sine is 0 and the cosine 1, which puts the start at (-0.6, -0.68) and the end at (0.6,
// 0.68).
AnimatedGradientBackground::Geometry AnimatedGradientBackground::geometryAt(double phase, QSizeF size)
{
    const double a = phase * kTau;
    const double s = kSwayX * std::sin(kSwayXRate * a);
    const double c = kSwayY * std::cos(kSwayYRate * a);
    Geometry g;
    g.gradientStart = QPointF(-kGradientReach.x() + s, -kGradientReach.y() + c);
    g.gradientEnd = QPointF(kGradientReach.x() - s, kGradientReach.y() - c);
    const double shorter = std::min(size.width(), size.height());
    for (size_t i = 0; i < kOrbs.size(); ++i) {
        const OrbSpec &o = kOrbs[i];
        // The orbs start a third of a turn apart. For the first one at phase 0 in an area of 400
        // by 300, b is 0, so the centre is (400 * 0.33, 300 * 0.2) = (132, 60) and the radius 0.55
        // * 300 = 165.
        const double b = a * o.speed + double(i) * kTau / 3;
        g.orbs[i] = {QPointF(size.width() * (o.baseX + kDriftX * std::cos(b)),
                             size.height() * (o.baseY + kDriftY * std::sin(kDriftYRate * b))),
                     o.radius * shorter, o.colour.color()};
    }
    return g;
}

QList<QColor> AnimatedGradientBackground::defaultColours()
{
    return {kDefaultStart.color(), kDefaultEnd.color()};
}

AnimatedGradientBackground::AnimatedGradientBackground(QWidget *child, std::chrono::milliseconds loop,
                                                       QList<QColor> colors, QWidget *parent)
    : SingleChildHost(parent), m_loop(loop.count() > 0 ? loop : std::chrono::milliseconds(1)),
      m_colors(colors.isEmpty() ? defaultColours() : std::move(colors))
{
    // Qt does not clear the background first, so paintEvent has to cover the whole exposed
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_ticker.setInterval(kTick);
    m_ticker.setTimerType(Qt::CoarseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &AnimatedGradientBackground::tick);
    connect(&ui::Motion::instance(), &ui::Motion::changed, this, &AnimatedGradientBackground::evaluate);
    setChild(child);
}

void AnimatedGradientBackground::renderFrame(QImage &image) const
{
    const QSizeF size = image.size();
    const Geometry g = geometryAt(m_phase, size);
    QPainter p(&image);
    QLinearGradient base(toPixels(g.gradientStart, size), toPixels(g.gradientEnd, size));
    base.setSpread(QGradient::PadSpread);
    // The colours are spread evenly: three sit at 0, 0.5 and 1. A single colour is placed at 0,
    // which avoids dividing by zero.
    for (qsizetype i = 0; i < m_colors.size(); ++i)
        base.setColorAt(m_colors.size() == 1 ? 0 : double(i) / double(m_colors.size() - 1), m_colors[i]);
    p.fillRect(QRectF(QPointF(0, 0), size), base);
    p.setPen(Qt::NoPen);
    // No antialiasing: each glow is fully transparent at its rim already.
    for (const Orb &orb : g.orbs) {
        if (orb.radius <= 0)
            continue;
        QRadialGradient glow(orb.centre, orb.radius);
        glow.setColorAt(0, orb.colour);
        // The rim keeps the orb's colour and loses only its alpha, so the glow fades without
        // shifting in hue.
        QColor rim = orb.colour;
        rim.setAlpha(0);
        glow.setColorAt(1, rim);
        p.setBrush(glow);
        p.drawEllipse(orb.centre, orb.radius, orb.radius);
    }
}

QSize AnimatedGradientBackground::frameSizeFor(QSize widget)
{
    // Rounded up and at least 1: a width of 801 gives 201.
    return QSize(std::max(1, qCeil(widget.width() * kFrameScale)), std::max(1, qCeil(widget.height() * kFrameScale)));
}

void AnimatedGradientBackground::refreshFrame()
{
    if (size().isEmpty())
        return;
    const QSize pixels = frameSizeFor(size());
    // The buffer is reused from tick to tick and allocated again only when the size changes.
    if (m_frame.size() != pixels)
        m_frame = QImage(pixels, QImage::Format_RGB32);
    renderFrame(m_frame);
    m_frameStale = false;
}

void AnimatedGradientBackground::drawFrame(QPainter &painter, const QRect &target, const QRect &area) const
{
    // Taken from the real frame size, not from kFrameScale, because the frame was rounded up: 201
    // / 801 is a little more than 0.25.
    const qreal sx = qreal(m_frame.width()) / width(), sy = qreal(m_frame.height()) / height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target), m_frame, QRectF(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy));
}

void AnimatedGradientBackground::paintEvent(QPaintEvent *event)
{
    if (m_frameStale || m_frame.isNull())
        refreshFrame();
    QPainter p(this);
    drawFrame(p, event->rect(), event->rect());
}

void AnimatedGradientBackground::paintUnder(QPainter &painter, const QWidget *descendant)
{
    AnimatedGradientBackground *b = backdropAbove(descendant);
    if (!b)
        return;
    // A descendant may paint before the backdrop does, so the frame is brought up to date here
    // too.
    if (b->m_frameStale || b->m_frame.isNull())
        b->refreshFrame();
    const QRect area(descendant->mapTo(b, QPoint(0, 0)), descendant->size());
    b->drawFrame(painter, QRect(QPoint(0, 0), descendant->size()), area);
}

void AnimatedGradientBackground::resizeEvent(QResizeEvent *event)
{
    m_frameStale = true;
    SingleChildHost::resizeEvent(event);
}

void AnimatedGradientBackground::showEvent(QShowEvent *event)
{
    SingleChildHost::showEvent(event);
    // Done on each show, since the widget may have a new chain of parents by then; the unique
    // connection keeps repeated shows from adding duplicates.
    watchNavigators();
    evaluate();
}

void AnimatedGradientBackground::hideEvent(QHideEvent *event)
{
    stop();
    SingleChildHost::hideEvent(event);
}

// Each navigator the backdrop lies in can cover its page with another one.
void AnimatedGradientBackground::watchNavigators()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<Navigator *>(w))
            connect(nav, &Navigator::coverChanged, this, &AnimatedGradientBackground::evaluate, Qt::UniqueConnection);
    }
}

// May be called at any time: start and stop return at once when the ticker is already in the
// wanted state.
void AnimatedGradientBackground::evaluate()
{
    if (isVisible() && !ui::Motion::reduced() && !Navigator::isCovered(this))
        start();
    else
        stop();
}

// With 5000 ms from earlier runs and a start 200 ms ago this answers 5200; while stopped only the
// earlier runs count.
qint64 AnimatedGradientBackground::elapsedMs() const
{
    return m_runBefore + (m_startedAt >= 0 ? ui::AnimationDriver::instance().now() - m_startedAt : 0);
}

void AnimatedGradientBackground::start()
{
    if (m_ticker.isActive())
        return;
    m_startedAt = ui::AnimationDriver::instance().now();
    m_ticker.start();
}

void AnimatedGradientBackground::stop()
{
    if (!m_ticker.isActive())
        return;
    m_ticker.stop();
    // The elapsed time must be read while m_startedAt is still set; clearing that first would lose
    // the run just ended.
    m_runBefore = elapsedMs();
    m_startedAt = -1;
}

void AnimatedGradientBackground::tick()
{
    const qint64 period = m_loop.count();
    // For a loop of 20000 ms, 45000 ms elapsed leaves 5000, a phase of 0.25.
    const double phase = double(elapsedMs() % period) / double(period);
    if (phase == m_phase)
        return;
    m_phase = phase;
    m_frameStale = true;
    // Opaque descendants keep their pixels: only what lies around them is repainted.
    QRegion area(rect());
    // The search covers nested descendants as well, hence mapTo and not the position in the direct
    // parent.
    for (const QWidget *w : findChildren<QWidget *>()) {
        if (w->isVisible() && w->testAttribute(Qt::WA_OpaquePaintEvent))
            area -= QRect(w->mapTo(this, QPoint(0, 0)), w->size());
    }
    update(area);
}

} // namespace kelvra

#include "moc_animated_gradient_background.cpp"
