/*
 * Wraps the app's empty state in a card, leaving the spacing to the inner widget.
 */
#include "features/user/profile/widgets/profile_empty_state.h"

#include "core/widgets/app_empty_state.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {
const QMargins kEmptyStatePadding{ui::space::Px16, ui::space::Px24, ui::space::Px16, ui::space::Px24};
} // namespace

// Zero margins are passed explicitly, because an absent padding would make the card add its
// default of 16; the absent border does pick the default grey.
ProfileEmptyState::ProfileEmptyState(char32_t icon, const QString &message, const QColor &accent, QWidget *parent)
    : ProfileCard(new AppEmptyState(message, QString(), icon, accent, nullptr, kEmptyStatePadding), QMargins(),
                  std::nullopt, parent)
{
}

// Null if the child has been deleted, since the box holds it weakly.
AppEmptyState *ProfileEmptyState::emptyState() const
{
    return qobject_cast<AppEmptyState *>(child());
}

} // namespace kelvra

#include "moc_profile_empty_state.cpp"
