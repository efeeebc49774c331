/*
 * Paints a name either as prepared static text or through a transparent child that fills the same
 * letters with a moving gradient. UserNameWidget makes that choice in sync(), at construction and
 * on each setParams(), and paints nothing itself while the child exists. The child runs its own
 * loop: the phase goes from 0 to 1, each step asks for a repaint, and gradientFor() turns the
 * phase into a gradient position. Both take text and flags from NameText, which keeps their
 * layouts alike.
 */
#include "core/user/widgets/user_name_widget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <cmath>

namespace kelvra {

namespace {

constexpr double kWaterRise = 0.15; // of the text height
constexpr double kRestingPhase = 0.5;

// The first and last colours are equal, so the repeating gradient joins without an edge.
// gradientFor() reads five entries from either table.
const QRgb kGold[] = {0xFFB8860B, 0xFFFFD700, 0xFFFFE08A, 0xFFFFD700, 0xFFB8860B};
const QRgb kBlueWater[] = {0xFF0D47A1, 0xFF1976D2, 0xFF00BCD4, 0xFF1976D2, 0xFF0D47A1};

} // namespace

QString NameText::shown(const UserNameParams &params, const QFont &font, int width)
{
    if (params.maxLines != 1)
        return params.name;
    return QFontMetricsF(font).elidedText(params.name, Qt::ElideRight, width);
}

int NameText::flags(const UserNameParams &params)
{
    return int(params.align) | (params.maxLines == 1 ? Qt::TextSingleLine : Qt::TextWordWrap);
}

AnimatedNameWidget::AnimatedNameWidget(UserNameParams params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ui::Motion::instance(), &ui::Motion::changed, this, [this] { syncMotion(false); });
}

void AnimatedNameWidget::setParams(UserNameParams params)
{
    // Compared before m_params is overwritten. Only a new speed restarts the loop; a new name or
    // colour leaves the phase where it is.
    const bool speedChanged = params.nameStyle.value_or(NameStyleConfig{}).speed != m_params.nameStyle.value_or(NameStyleConfig{}).speed;
    m_params = std::move(params);
    syncMotion(speedChanged);
    update();
}

std::chrono::milliseconds AnimatedNameWidget::period() const
{
    return NameStyleConfig::periodOf(m_params.nameStyle.value_or(NameStyleConfig{}).speed);
}

void AnimatedNameWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    syncMotion(false);
}

void AnimatedNameWidget::hideEvent(QHideEvent *event)
{
    m_phase.stop();
    QWidget::hideEvent(event);
}

void AnimatedNameWidget::syncMotion(bool restart)
{
    if (ui::Motion::reduced()) {
        m_phase.jumpTo(kRestingPhase);
        update();
        return;
    }
    // A hidden widget starts nothing, since showEvent() calls this again. A running loop is kept
    // unless the period has changed, because the period is only handed over at the start.
    if (!isVisible() || (m_phase.animating() && !restart))
        return;
    // Not through Motion::duration: this loop is stopped above under reduced motion.
    m_phase.start([this] { update(); }, 0, 1, period(), {.easing = QEasingCurve::Linear, .loop = true});
}

// The gradient vector spans one box width and moves right by w * t: with w = 100 and t = 0.25 it
// runs from 25 to 125, and the repeat spread fills the rest. blueWater also slants over the height
// and bobs: with h = 20 it sits 3 lower at t = 0.25 and 3 higher at t = 0.75.
QLinearGradient AnimatedNameWidget::gradientFor(NameStyle style, double t, const QRectF &box)
{
    const double x = box.left();
    const double y = box.top();
    const double w = box.width();
    const double h = box.height();
    QLinearGradient g;
    const QRgb *colours = kGold;
    if (style == NameStyle::blueWater) {
        const double d = kWaterRise * h * std::sin(2 * M_PI * t);
        g = QLinearGradient(QPointF(x + w * t, y + d), QPointF(x + w + w * t, y + h + d));
        colours = kBlueWater;
    } else {
        g = QLinearGradient(QPointF(x + w * t, y + h / 2), QPointF(x + w + w * t, y + h / 2));
    }
    for (int i = 0; i < 5; ++i)
        g.setColorAt(i * 0.25, QColor::fromRgba(colours[i]));
    g.setSpread(QGradient::RepeatSpread);
    return g;
}

void AnimatedNameWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = ui::font(m_params.textStyle);
    p.setFont(font);
    const QString text = NameText::shown(m_params, font, width());
    const QRectF box(rect());
    const int flags = NameText::flags(m_params);
    // The text is laid out as the plain variant would draw it, then painted through the
    // gradient, so the gradient shows only in the letters. Its span is the drawn text's box,
    // not the widget's: a name in a stretched row cell would otherwise show only a slice
    // of the sweep, one word in one tone and the next in another.
    const QRectF textBox = p.boundingRect(box, flags, text);
    p.setPen(QPen(QBrush(gradientFor(m_params.nameStyle.value_or(NameStyleConfig{}).style, m_phase.value(), textBox)), 1));
    p.drawText(box, flags, text);
}

UserNameWidget::UserNameWidget(UserNameParams params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setAttribute(Qt::WA_NoSystemBackground);
    sync();
}

void UserNameWidget::setParams(UserNameParams params)
{
    m_params = std::move(params);
    sync();
    updateGeometry();
    update();
}

// The elided text depends on the width, so this must run after every resize as well as after a
// change of parameters.
void UserNameWidget::layoutText()
{
    m_font = ui::font(m_params.textStyle);
    m_shown = NameText::shown(m_params, m_font, width());
    if (m_params.maxLines == 1) {
        m_line.setTextFormat(Qt::PlainText);
        m_line.setText(m_shown);
        m_line.prepare(QTransform(), m_font);
    }
}

void UserNameWidget::sync()
{
    layoutText();
    const bool animated = m_params.nameStyle && m_params.nameStyle->isAnimated();
    if (animated && !m_animated) {
        m_animated = new AnimatedNameWidget(m_params, this);
        m_animated->setGeometry(rect());
        m_animated->show();
    } else if (animated) {
        m_animated->setParams(m_params);
    } else if (m_animated) {
        // Deletion waits for the event loop, so the child is hidden now, which also stops its
        // loop, and the pointer is cleared now, or paintEvent() would go on leaving the name
        // undrawn.
        m_animated->deleteLater();
        m_animated->hide();
        m_animated = nullptr;
    }
}

QSize UserNameWidget::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(m_params.textStyle));
    // Measures the full name, not the elided one, or a narrow widget would never ask for its width
    // back. An advance of 57.2 gives 59, so rounding does not cause elision.
    return {qCeil(metrics.horizontalAdvance(m_params.name)) + 1, qCeil(metrics.height())};
}

QSize UserNameWidget::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the name, which is then elided.
    return {0, sizeHint().height()};
}

void UserNameWidget::resizeEvent(QResizeEvent *)
{
    layoutText();
    if (m_animated)
        m_animated->setGeometry(rect());
}

void UserNameWidget::paintEvent(QPaintEvent *)
{
    if (m_animated)
        return;
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_params.color);
    if (m_params.maxLines != 1) {
        p.drawText(QRectF(rect()), NameText::flags(m_params), m_shown);
        return;
    }
    // Placed as drawText places one line in the box.
    const QSizeF line = m_line.size();
    // In a box 100 wide, a line of 60 starts at 40 when right-aligned, 20 when centred and 0
    // otherwise.
    const Qt::Alignment align = m_params.align;
    qreal x = 0;
    if (align & Qt::AlignRight)
        x = width() - line.width();
    else if (align & Qt::AlignHCenter)
        x = (width() - line.width()) / 2;
    qreal y = 0;
    if (align & Qt::AlignBottom)
        y = height() - line.height();
    else if (align & Qt::AlignVCenter)
        y = (height() - line.height()) / 2;
    p.drawStaticText(QPointF(x, y), m_line);
}

} // namespace kelvra

#include "moc_user_name_widget.cpp"
