/*
 * Reduces the controller's answered and total counts to a share between 0 and 1 and paints it as a
 * filled part of a track. The share is cached, so painting does not ask the controller, and a
 * refresh that finds it unchanged stops early.
 */
#include "features/screens/simulations/widgets/exam/exam_answered_bar.h"

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

ExamAnsweredBar::ExamAnsweredBar(SimulationExamController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ui::space::Px3);
    refresh();
}

void ExamAnsweredBar::refresh()
{
    const int total = m_controller ? m_controller->total() : 0;
    // 3 answers out of 12 give 0.25, which fills 100 pixels of a 400 pixel bar. A total of 0 gives
    // 0 instead of a division by zero.
    const double value = total > 0 ? std::clamp(double(m_controller->answered()) / total, 0.0, 1.0) : 0.0;
    if (value == m_value)
        return;
    m_value = value;
    setAccessibleName(QStringLiteral("%1 de %2 respondidas").arg(m_controller ? m_controller->answered() : 0).arg(total));
    update();
}

QSize ExamAnsweredBar::sizeHint() const
{
    return {ui::space::Px40, ui::space::Px3};
}

void ExamAnsweredBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::Hairline.color());
    p.fillRect(QRectF(0, 0, width() * m_value, height()), ui::color::Success.color());
}

} // namespace kelvra

#include "moc_exam_answered_bar.cpp"
