#include "features/screens/simulations/widgets/exam/exam_clock_label.h"

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kClockClockPx = 16;

QFont clockFontClock()
{
    QFont f(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(kClockClockPx);
    f.setBold(true);
    return f;
}
} // namespace

ExamClockLabel::ExamClockLabel(SimulationExamController *controller, QColor background, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_background(std::move(background))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (controller)
        connect(controller, &SimulationExamController::remainingChanged, this, [this] {
            setAccessibleName(m_controller->timerLabel());
            update();
        });
}

QSize ExamClockLabel::sizeHint() const
{
    return {QFontMetrics(clockFontClock()).horizontalAdvance(QStringLiteral("00:00:00")) + ui::space::GapSmall, ui::space::Px32};
}

void ExamClockLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.setFont(clockFontClock());
    const QColor colour = !m_controller                ? ui::color::TextPrimary.color()
                        : m_controller->isCritical() ? ui::color::Danger.color()
                        : m_controller->isUrgent()   ? ui::color::Warning.color()
                                                     : ui::color::TextPrimary.color();
    p.setPen(colour);
    if (m_controller)
        p.drawText(rect(), Qt::AlignCenter, m_controller->timerLabel());
}

} // namespace kelvra

#include "moc_exam_clock_label.cpp"
