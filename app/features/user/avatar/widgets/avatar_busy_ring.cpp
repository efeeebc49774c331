/*
 * Draws an open arc that makes one turn a second while the widget is shown. Showing starts the
 * looping animation and hiding stops it, so a hidden ring asks for no repaints.
 */
#include "features/user/avatar/widgets/avatar_busy_ring.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr qreal kBusyRingStroke = 2.5;
constexpr auto kBusyRingTurn = 1000ms;
constexpr int kBusyRingSweep = 270; // degrees of the arc
} // namespace

AvatarBusyRing::AvatarBusyRing(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    // Clicks pass through to whatever lies beneath the ring.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Carregando"));
}

void AvatarBusyRing::showEvent(QShowEvent *)
{
    m_turn.start([this] { update(); }, 0, 1, kBusyRingTurn,
                 {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
}

void AvatarBusyRing::hideEvent(QHideEvent *)
{
    m_turn.stop();
}

void AvatarBusyRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // A centred square, inset by half the stroke so the round-capped line stays inside the widget.
    const QRectF box((width() - side) / 2 + kBusyRingStroke / 2, (height() - side) / 2 + kBusyRingStroke / 2,
                     side - kBusyRingStroke, side - kBusyRingStroke);
    p.setPen(QPen(ui::color::AccentLight.color(), kBusyRingStroke, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts sixteenths of a degree, counterclockwise from three o'clock. Starting at 90
    // and subtracting turns the arc clockwise from the top: a quarter turn gives 0.
    const int start = int(std::lround((90 - m_turn.value() * 360) * 16));
    p.drawArc(box, start, -kBusyRingSweep * 16);
}

} // namespace kelvra

#include "moc_avatar_busy_ring.cpp"
