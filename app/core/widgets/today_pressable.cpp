/*
 * Wraps a child widget as one tappable surface. The base class supplies the hover and press state
 * and the onPressed action; this class fits the child to its own rectangle, forwards the child's
 * size hints, and keeps a veil on top that paints from its owner's state. Cursor, focus and
 * accessible role follow the action, so the action should be changed through setAction().
 */
#include "core/widgets/today_pressable.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace kelvra {

namespace {
constexpr double kTodayHoverVeil = 0.03;
constexpr double kTodayPressShade = 0.08;

// Drawn above the child: the hover veil and the press shade, clipped to the corners.
class TodayPressVeil : public QWidget {
public:
    TodayPressVeil(const TodayPressable *owner, qreal radius, QWidget *parent) : QWidget(parent), m_owner(owner), m_radius(radius)
    {
        // The veil covers the child, so it stays out of mouse delivery and the pointer reaches
        // what lies below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Nothing is drawn without an action; when the surface is both hovered and pressed, the
        // press shade wins.
        if (!m_owner->isTappable() || (!m_owner->isHovered() && !m_owner->isPressed()))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QColor fill = m_owner->isPressed() ? ui::color::Shadow.withAlpha(kTodayPressShade).color()
                                                 : ui::color::TextPrimary.withAlpha(kTodayHoverVeil).color();
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    const TodayPressable *m_owner;
    qreal m_radius;
};
} // namespace

TodayPressable::TodayPressable(QWidget *child, std::function<void()> onTap, qreal radius, const QString &label, QWidget *parent)
    : ui::Pressable(parent), m_child(child), m_radius(radius)
{
    if (child)
        child->setParent(this);
    // Created after the child is adopted, so that it stacks above it, and before setAction(),
    // which uses it.
    m_veil = new TodayPressVeil(this, radius, this);
    setAccessibleName(label);
    setAction(std::move(onTap));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (child) {
        policy = child->sizePolicy();
        // Carried over so that layouts ask heightForWidth(), which answers from the child.
        policy.setHeightForWidth(child->hasHeightForWidth());
    }
    setSizePolicy(policy);
}

void TodayPressable::setAction(std::function<void()> onTap)
{
    onPressed = std::move(onTap);
    const bool tappable = bool(onPressed);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    ui::setAccessibleRole(this, tappable ? QAccessible::Button : QAccessible::Grouping);
    m_veil->update();
}

bool TodayPressable::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int TodayPressable::heightForWidth(int width) const
{
    // m_child turns null if the child is deleted elsewhere, and the size queries then have a
    // fallback.
    return m_child ? m_child->heightForWidth(width) : 0;
}

QSize TodayPressable::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QSize();
}

QSize TodayPressable::minimumSizeHint() const
{
    return m_child ? m_child->minimumSizeHint() : QSize();
}

void TodayPressable::resizeEvent(QResizeEvent *event)
{
    ui::Pressable::resizeEvent(event);
    // No layout manages the child here, so its geometry and the veil's are set by hand; raise()
    // keeps the veil on top even if siblings were restacked.
    if (m_child)
        m_child->setGeometry(rect());
    m_veil->setGeometry(rect());
    m_veil->raise();
}

void TodayPressable::hoveredChanged()
{
    m_veil->update();
}

void TodayPressable::pressedChanged()
{
    m_veil->update();
}

} // namespace kelvra

#include "moc_today_pressable.cpp"
