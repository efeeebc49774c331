/*
 * Sets up the shared busy ring for the question views: 36 wide, stroke 3, one turn in 900 ms, no
 * turning under reduced motion, and announced to screen readers as "Carregando".
 */
#include "features/screens/questions/widgets/shared/questions_spinner.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

namespace kelvra {

QuestionsSpinner::QuestionsSpinner(QWidget *parent)
    : ui::BusyRing(kSide,
                   {.color = QColor(ui::color::Accent), .stroke = 3, .inset = 3, .period = std::chrono::milliseconds(900),
                    .turnsWhenReduced = false, .fixedSize = false},
                   parent)
{
    ui::setAccessibleRole(this, QAccessible::Animation);
    setAccessibleName(QStringLiteral("Carregando"));
}

} // namespace kelvra

#include "moc_questions_spinner.cpp"
