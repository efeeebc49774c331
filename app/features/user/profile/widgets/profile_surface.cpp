/*
 * Paints a rounded panel around the child held by its base class and, when a tap callback was
 * given, acts as a button. A left press arms the tap and starts the ripple; the release or a leave
 * disarms it and fades the ripple out. Two animations share the ripple: one scales its radius, the
 * other its opacity, and painting reads both afresh each time.
 */
#include "features/user/profile/widgets/profile_surface.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSurfaceRadius = 20;
constexpr double kSurfaceEdgeAlpha = 0.32;
constexpr double kSurfaceWashShare = 0.10;
constexpr double kRippleAlpha = 0.10;
constexpr auto kRippleGrow = ui::duration::Ms300;
constexpr auto kRippleFadeOut = ui::duration::Ms200;
} // namespace

ProfileSurface::ProfileSurface(QWidget *child, QMargins padding, std::optional<QColor> accent,
                               std::function<void()> onTap, QWidget *parent)
    : ProfileBox(child, padding, parent), m_accent(std::move(accent)), m_onTap(std::move(onTap))
{
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        ui::setAccessibleRole(this, QAccessible::Button);
    }
}

QColor ProfileSurface::borderColor() const
{
    return m_accent ? ui::withAlpha(*m_accent, kSurfaceEdgeAlpha) : QColor(ui::color::Hairline);
}

QColor ProfileSurface::fillStart() const
{
    return m_accent ? ui::blend(ui::color::Surface, *m_accent, kSurfaceWashShare) : QColor(ui::color::Surface);
}

QColor ProfileSurface::fillEnd() const
{
    return ui::color::Surface;
}

void ProfileSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a one-pixel outline, which straddles its path, within the
    // widget's edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kSurfaceRadius, kSurfaceRadius);
    if (m_accent) {
        QLinearGradient wash(box.topLeft(), box.bottomRight());
        wash.setColorAt(0, fillStart());
        wash.setColorAt(1, fillEnd());
        p.fillPath(shape, wash);
    } else {
        p.fillPath(shape, fillEnd());
    }
    if (const double fade = m_rippleFade.value(); fade > 0) {
        p.save();
        p.setClipPath(shape);
        // The distance to the farthest corner, so a fully grown circle covers the panel from any
        // press point. In a 300 by 100 panel pressed at (60, 20) it is hypot(240, 80), about 253.
        const qreal reach = std::hypot(std::max(m_rippleCenter.x(), width() - m_rippleCenter.x()),
                                       std::max(m_rippleCenter.y(), height() - m_rippleCenter.y()));
        const qreal r = reach * m_rippleGrow.value();
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(ui::color::TextPrimary, kRippleAlpha * fade));
        p.drawEllipse(m_rippleCenter, r, r);
        p.restore();
    }
    // The outline comes after the ripple, so the ink never tints it.
    p.setPen(QPen(borderColor(), ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void ProfileSurface::mousePressEvent(QMouseEvent *event)
{
    if (!m_onTap || event->button() != Qt::LeftButton)
        return ProfileBox::mousePressEvent(event);
    m_pressed = true;
    m_rippleCenter = event->position();
    // Opacity goes straight to full with no callback of its own; the growth animation started next
    // asks for the repaints.
    m_rippleFade.jumpTo(1);
    m_rippleGrow.start([this] { update(); }, 0, 1, kRippleGrow, {.easing = QEasingCurve::OutCubic});
}

void ProfileSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_onTap || event->button() != Qt::LeftButton)
        return ProfileBox::mouseReleaseEvent(event);
    // Must be read before releaseRipple(), which clears m_pressed. The position check matters
    // because Qt keeps sending mouse events to the pressed widget after the pointer has moved
    // outside.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    releaseRipple();
    if (tap)
        m_onTap();
}

void ProfileSurface::leaveEvent(QEvent *event)
{
    // A leave during a press cancels the tap: the later release finds m_pressed false.
    if (m_pressed)
        releaseRipple();
    ProfileBox::leaveEvent(event);
}

void ProfileSurface::releaseRipple()
{
    // The growth is not stopped here, so after a quick tap the circle goes on spreading while it
    // fades.
    m_pressed = false;
    m_rippleFade.animateTo([this] { update(); }, 0, kRippleFadeOut, {.easing = QEasingCurve::OutCubic});
}

} // namespace kelvra

#include "moc_profile_surface.cpp"
