/*
 * Stacks an icon, the caller's message and a retry button in one column, with a stretch below
 * them. The message is set once at construction; themeChanged only recolours the existing parts.
 */
#include "features/screens/questions/screens/tabs/bank_error_state.h"

#include "features/screens/questions/screens/tabs/bank_state_style.h"
#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/icon_glyph_view.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kBankErrorGlyph = 0xE077;  // circle-alert
} // namespace

BankErrorState::BankErrorState(const QString &message, std::function<void()> retry, QWidget *parent)
    : QuestionsThemedView(parent), m_retry(std::move(retry))
{
    auto *col = bankStateColumn(this);
    m_icon = bankStateIcon(col, kBankErrorGlyph);
    m_message = bankStateMessage(col, message);
    m_button = bankStateButton(col, QString::fromUtf8(kRetryLabel));
    connect(m_button, &QPushButton::clicked, this, [this] {
        // An empty retry is allowed: the button is still shown, and pressing it does nothing.
        if (m_retry)
            m_retry();
    });
    col->addStretch(1);
    // Applies the first colours; all three children must exist by now, since themeChanged uses
    // them without a null check.
    themeChanged();
}

void BankErrorState::themeChanged()
{
    QuestionsDisplayNotifier &pal = notifier();
    m_icon->setColor(pal.textTertiary());
    styleBankStateText(m_message, pal.textSecondary(), kBankStateMessageSize);
    styleBankStateRaisedButton(m_button, pal);
}

} // namespace kelvra

#include "moc_bank_error_state.cpp"
