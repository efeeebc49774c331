/*
 * Paints a column of rounded placeholder blocks whose fill opacity swings while data is awaited.
 * The first show schedules the pulse, each animation step asks for a repaint, and painting reads
 * the opacity and the block boxes afresh. Under reduced motion no pulse starts and the fill stays
 * at its resting opacity.
 */
#include "core/widgets/dashboard/dash_skeleton.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kPulse = 1100ms; // one way; the pulse runs forward and back
constexpr qreal kDashSkeletonPadding = 16;  // × s
constexpr qreal kAfterBlock = 14; // × s
constexpr qreal kRestOpacity = 0.35;
constexpr qreal kPulseOpacity = 0.25;
constexpr qreal kDashSkeletonCorner = ui::radius::Px16;
} // namespace

DashSkeleton::DashSkeleton(bool wide, QWidget *parent) : QWidget(parent), m_wide(wide)
{
    setAccessibleName(QStringLiteral("Carregando"));
}

QList<int> DashSkeleton::blockHeights(bool wide)
{
    if (wide)
        return {180, 320, 200};
    return {150, 120, 220, 200};
}

qreal DashSkeleton::fillOpacity() const
{
    if (AppMotion::isReduced())
        return kRestOpacity;
    // 0 → 2 over two legs: up, then back down.
    const qreal v = m_pulse.value();
    // Folds 0..2 into a triangle: 0.5 and 1.5 both give 0.5, an opacity of 0.475.
    const qreal c = v <= 1 ? v : 2 - v;
    return kRestOpacity + kPulseOpacity * c;
}

QList<QRectF> DashSkeleton::blockRects() const
{
    const Responsive r(this);
    const qreal pad = r.space(kDashSkeletonPadding);
    QList<QRectF> rects;
    qreal y = pad;
    for (int h : blockHeights(m_wide)) {
        rects << QRectF(pad, y, std::max<qreal>(0, width() - 2 * pad), h);
        y += h + r.space(kAfterBlock);
    }
    return rects;
}

// Counts a gap after the last block too, so unscaled the wide layout asks for 32 + 700 + 3 × 14 =
// 774. The width of 0 leaves the width to the parent.
QSize DashSkeleton::sizeHint() const
{
    const Responsive r(this);
    qreal h = 2 * r.space(kDashSkeletonPadding);
    for (int block : blockHeights(m_wide))
        h += block + r.space(kAfterBlock);
    return {0, int(std::ceil(h))};
}

// The flag stays set, so hiding and showing again does not queue a second start.
void DashSkeleton::showEvent(QShowEvent *)
{
    if (m_startAsked)
        return;
    m_startAsked = true;
    // After the first frame, and only while the view still exists.
    QTimer::singleShot(0, this, [this] { startPulse(); });
}

void DashSkeleton::startPulse()
{
    if (AppMotion::isReduced() || m_pulse.animating())
        return;
    // Both ends of the run fold to the resting opacity, so the loop restarts without a jump.
    m_pulse.start([this] { update(); }, 0, 2, 2 * kPulse, {.easing = QEasingCurve::Linear, .loop = true});
}

void DashSkeleton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = ui::color::Surface.color();
    fill.setAlphaF(float(fillOpacity()));
    // Insetting by half the line keeps the whole outline inside the block's box.
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(fill);
    for (const QRectF &block : blockRects())
        p.drawRoundedRect(block.adjusted(half, half, -half, -half), kDashSkeletonCorner, kDashSkeletonCorner);
}

} // namespace kelvra

#include "moc_dash_skeleton.cpp"
