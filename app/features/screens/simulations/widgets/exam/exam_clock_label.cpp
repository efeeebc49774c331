/*
 * Shows the remaining time as one self-contained chip: each remainingChanged signal renews the
 * accessible name and asks for a repaint, and the paint takes its colours from lookOf() and its
 * text from the controller. No time is stored here, so a paint shows what the controller holds at
 * that moment.
 */
#include "features/screens/simulations/widgets/exam/exam_clock_label.h"

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kClockClockPx = 16;
constexpr double kClockUrgentFill = 0.10;
constexpr double kClockCriticalFill = 0.12;

QFont clockFontClock()
{
    return ui::monoFont({qreal(kClockClockPx), ui::FontWeight::Bold});
}
} // namespace

ExamClockLabel::ExamClockLabel(SimulationExamController *controller, QColor background, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_background(std::move(background))
{
    // Promises Qt that each pixel gets painted, which the fill with m_background in paintEvent
    // keeps, corners outside the rounded chip included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (controller)
        connect(controller, &SimulationExamController::remainingChanged, this, [this] {
            setAccessibleName(m_controller->timerLabel());
            update();
        });
}

QSize ExamClockLabel::sizeHint() const
{
    return {QFontMetrics(clockFontClock()).horizontalAdvance(QStringLiteral("00:00:00")) + 2 * ui::space::PaddingControl, ui::space::Px32};
}

ExamClockLook ExamClockLabel::lookOf(qint64 remaining)
{
    // Both limits are inclusive and the smaller must be tested first: 60 s gives Danger, 61 to 300
    // s Warning, 301 s the plain look.
    if (remaining <= SimulationExamController::kCriticalSeconds)
        return {ui::color::Danger.color(), ui::withAlpha(ui::color::Danger, kClockCriticalFill)};
    if (remaining <= SimulationExamController::kUrgentSeconds)
        return {ui::color::Warning.color(), ui::withAlpha(ui::color::Warning, kClockUrgentFill)};
    return {ui::color::TextPrimary.color(), ui::color::Hairline.color()};
}

void ExamClockLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(clockFontClock());
    // Without a controller, one second above the urgent limit picks the plain look, and the chip
    // stays empty.
    const ExamClockLook look = lookOf(m_controller ? m_controller->remaining() : SimulationExamController::kUrgentSeconds + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(look.chip);
    p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    p.setPen(look.text);
    if (m_controller)
        p.drawText(rect(), Qt::AlignCenter, m_controller->timerLabel());
}

} // namespace kelvra

#include "moc_exam_clock_label.cpp"
