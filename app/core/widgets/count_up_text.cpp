/*
 * Draws a number that, unless motion is reduced, runs from 0 to its value when the widget is first
 * shown, and later from the number on screen to a changed value. m_value holds the goal and
 * m_shown the animated number; the animation's callback asks for a repaint, which formats and lays
 * out the text afresh. Until the first show, setValue() only stores the goal.
 */
#include "core/widgets/count_up_text.h"

#include "core/motion/app_motion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kCount = 1100ms;
} // namespace

CountUpText::CountUpText(double value, const ui::TextStyle &style, QColor color, Formatter formatter, QWidget *parent)
    : QWidget(parent), m_value(value), m_style(style), m_color(std::move(color)), m_formatter(std::move(formatter))
{
    if (!m_formatter)
        m_formatter = [](double v) { return QString::number(qint64(std::round(v))); };
    m_text.setStyle(m_style);
    m_text.setMaxLines(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Under reduced motion the final text is there from the first frame.
    if (AppMotion::isReduced()) {
        m_shown.jumpTo(m_value);
        m_started = true;
    }
    setAccessibleName(m_formatter(m_value));
}

void CountUpText::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleName(m_formatter(m_value));
    if (!m_started)
        return; // counts up when shown
    countTo(value);
}

void CountUpText::setStyle(const ui::TextStyle &style)
{
    m_style = style;
    m_text.setStyle(style);
    updateGeometry();
    update();
}

void CountUpText::countTo(double value)
{
    m_shown.animateTo([this] { update(); }, value, AppMotion::duration(kCount), {.easing = QEasingCurve::OutCubic});
}

void CountUpText::showEvent(QShowEvent *)
{
    // Later shows must not start the count again.
    if (m_started)
        return;
    m_started = true;
    countTo(m_value);
}

QString CountUpText::shownText() const
{
    return m_formatter(m_shown.value());
}

void CountUpText::layoutFrame()
{
    m_text.setText(shownText());
    m_text.layout(width());
}

QSize CountUpText::sizeHint() const
{
    // Measured from the goal, not the number on screen, so the width asked for stays put during
    // the count. With px 20 and lineHeight 1.5 the line is 30 high, unless the font's own height
    // is greater.
    const QFontMetricsF metrics(ui::font(m_style));
    const qreal line = m_style.lineHeight > 0 ? m_style.px * m_style.lineHeight : metrics.height();
    return {int(std::ceil(metrics.horizontalAdvance(m_formatter(m_value)))), int(std::ceil(std::max(line, metrics.height())))};
}

void CountUpText::paintEvent(QPaintEvent *)
{
    layoutFrame();
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_text.paint(p, QPointF(0, (height() - m_text.height()) / 2), m_color);
}

} // namespace kelvra

#include "moc_count_up_text.cpp"
