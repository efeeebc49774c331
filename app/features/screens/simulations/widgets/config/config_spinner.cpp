/*
 * Draws three quarters of a ring that turns clockwise while the widget is shown. showEvent starts
 * a looping animation from 0 to 1 that asks for repaints, paintEvent turns its value into the
 * start angle of the arc, and hideEvent stops it.
 */
#include "features/screens/simulations/widgets/config/config_spinner.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr auto kConfigSpinnerTurn = std::chrono::milliseconds(900);
constexpr int kConfigSpinnerSweep = 270;  // degrees of the ring that are drawn
constexpr qreal kConfigSpinnerStroke = 0.16; // of the side
} // namespace

ConfigSpinner::ConfigSpinner(int side, QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConfigSpinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ConfigSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ui::AnimationOptions options;
    // Constant speed hides the seam of the loop, since 0 and 1 are the same angle one full turn
    // apart.
    options.easing = QEasingCurve::Linear;
    options.loop = true;
    options.keepsDurationWhenReduced = true;
    m_turn.start([this] { update(); }, 0, 1, kConfigSpinnerTurn, options);
}

void ConfigSpinner::hideEvent(QHideEvent *event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

void ConfigSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A side of 20 gives a stroke of 3.2; a side of 8 would give 1.28 and is raised to 1.5.
    const qreal stroke = std::max<qreal>(1.5, width() * kConfigSpinnerStroke);
    p.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // drawArc takes sixteenths of a degree and counts counter-clockwise, so the minus sign makes
    // the ring turn clockwise. A value of 0.25 gives -1440, which is -90 degrees.
    p.drawArc(box, int(-m_turn.value() * 360 * 16), kConfigSpinnerSweep * 16);
}

} // namespace kelvra

#include "moc_config_spinner.cpp"
