/*
 * Draws a number that runs towards its target through one animated value, m_shown. The first show
 * event, restart() and a changed target all go through countTo(), and each animation step repaints
 * the text that the formatter makes of the current value. m_started separates a target that is
 * merely stored before the first show from one that must animate at once.
 */
#include "features/screens/simulations/widgets/shared/sim_count_up.h"

#include "core/motion/app_motion.h"
#include "core/motion/sim_motion.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

SimCountUp::SimCountUp(qint64 target, QFont font, QColor color, Formatter formatter,
                       std::optional<std::chrono::milliseconds> duration, QWidget *parent)
    : QWidget(parent), m_target(target), m_color(std::move(color)), m_formatter(std::move(formatter)),
      m_duration(duration.value_or(sim_motion::kCount))
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SimCountUp *SimCountUp::integer(qint64 target, QFont font, QColor color, QWidget *parent)
{
    return new SimCountUp(target, std::move(font), std::move(color),
                          [](double v) -> QString { return QString::number(qint64(std::llround(v))); }, std::nullopt, parent);
}

SimCountUp *SimCountUp::percent(qint64 target, QFont font, QColor color, std::optional<std::chrono::milliseconds> duration,
                                QWidget *parent)
{
    // Rounds to the nearest whole number, so 66.5 on the way shows as "67%".
    return new SimCountUp(target, std::move(font), std::move(color),
                          [](double v) -> QString { return QString::number(qint64(std::llround(v))) + QLatin1Char('%'); }, duration, parent);
}

void SimCountUp::setTarget(qint64 target)
{
    if (target == m_target)
        return;
    m_target = target;
    // Before the first show the target is only stored, and showEvent() counts to it later.
    if (m_started)
        countTo(target);
    // The size hint is measured from the target's text, so it may have changed.
    updateGeometry();
}

void SimCountUp::restart()
{
    m_started = true;
    // The count starts from the value on screen, so it must go back to 0 first.
    m_shown.jumpTo(0);
    countTo(m_target);
    update();
}

void SimCountUp::countTo(qint64 target)
{
    m_shown.animateTo([this] { update(); }, double(target), AppMotion::duration(m_duration),
                      {.easing = sim_motion::easeOutCubic()});
}

void SimCountUp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing the view again must not repeat the count.
    if (m_started)
        return;
    m_started = true;
    countTo(m_target);
}

QSize SimCountUp::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Measures the final text and not the current one, so the hint stays the same while the digits
    // grow.
    return {metrics.horizontalAdvance(m_formatter(double(m_target))) + 1, metrics.height()};
}

void SimCountUp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_color);
    const QFontMetrics metrics(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(shownText(), Qt::ElideRight, width()));
}

} // namespace kelvra

#include "moc_sim_count_up.cpp"
