/*
 * Fills DashMessage with the fixed icon, danger colour, title and button label of a failed load;
 * the caller supplies only the reason and the retry callback.
 */
#include "core/widgets/dashboard/dash_error_state.h"

#include "platform/ui/tokens.h"

namespace kelvra {

namespace {
constexpr char32_t kCloudOff = 0xE08D;
} // namespace

DashErrorState::DashErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : DashMessage(kCloudOff, ui::color::Danger, QStringLiteral("Não deu para carregar"), message,
                  QStringLiteral("Tentar de novo"), std::move(onRetry), parent)
{
}

} // namespace kelvra

#include "moc_dash_error_state.cpp"
