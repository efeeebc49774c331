#include "core/user/widgets/avatar_fallbacks.h"

#include "core/user/widgets/user_initials.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

using namespace avatar_look;

InitialsAvatar::InitialsAvatar(const QString &name, int size, QWidget *parent)
    : QWidget(parent), m_letters(userInitials(name))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
}

void paintAvatarGradientDisc(QPainter &p, const QRectF &box)
{
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, QColor::fromRgba(avatar_look::kGradientStart));
    g.setColorAt(1, QColor::fromRgba(avatar_look::kGradientEnd));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(box);
}

void InitialsAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    paintAvatarGradientDisc(p, box);
    // The letters scale with the widget: a 40 pixel avatar gets a font size of 14.
    QFont f = ui::font(ui::TextStyle{box.height() * kInitialsScale, ui::FontWeight::Bold, kInitialsSpacing});
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, m_letters);
}

PlaceholderAvatar::PlaceholderAvatar(int size, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
}

void PlaceholderAvatar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // With reduced motion the animation is never started, so the ring is still drawn but does not
    // turn.
    if (!ui::Motion::reduced())
        m_turn.start([this] { update(); }, 0, 360, std::chrono::milliseconds(kSpinnerTurnMs),
                     {.easing = QEasingCurve::Linear, .loop = true});
}

void PlaceholderAvatar::hideEvent(QHideEvent *event)
{
    // Without this the endless loop would go on asking for repaints of a hidden widget.
    m_turn.stop();
    QWidget::hideEvent(event);
}

void PlaceholderAvatar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kPlaceholder));
    p.drawEllipse(box);
    const qreal side = box.width() * kSpinnerScale;
    const QRectF ring(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QColor c = QColor::fromRgba(kGradientStart);
    c.setAlphaF(kSpinnerOpacity);
    p.setPen(QPen(c, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // A quarter-open arc, turned by the animation.
    constexpr int kArcSixteenths = 270 * 16;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign makes
    // the ring turn clockwise: at 90 degrees the arc starts at -1440.
    p.drawArc(ring, int(-m_turn.value() * 16), kArcSixteenths);
}

} // namespace kelvra

#include "moc_avatar_fallbacks.cpp"
