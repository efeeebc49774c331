/*
 * Keeps one status block in step with a message, deleting the old block before making the next.
 */
#include "features/user/onboarding/steps/step_status_slot.h"

#include "features/user/onboarding/widgets/step_status.h"

#include <QLayout>
#include <QWidget>

namespace kelvra {

void StepStatusSlot::show(char32_t icon, const QString &message, std::function<void()> retry, bool busy)
{
    // The pointer clears itself when the block is destroyed, so a repeated message still rebuilds
    // a lost block.
    if (message == m_message && (m_status != nullptr) == !message.isEmpty())
        return;
    delete m_status;
    m_message = message;
    if (message.isEmpty())
        return;
    m_status = new StepStatus(icon, message, std::move(retry), busy);
    m_box->layout()->addWidget(m_status);
}

StepStatus *StepStatusSlot::status() const
{
    return m_status;
}

} // namespace kelvra
