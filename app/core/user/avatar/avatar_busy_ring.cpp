/*
 * Sets up the platform's busy ring with the light accent colour, a one-second turn and an
 * accessible name.
 */
#include "core/user/avatar/avatar_busy_ring.h"
#include "platform/ui/tokens.h"

namespace kelvra {

AvatarBusyRing::AvatarBusyRing(int size, QWidget *parent)
    : ui::BusyRing(size, {.color = ui::color::AccentLight.color(), .stroke = 2.5, .period = std::chrono::milliseconds(1000)}, parent)
{
    setAccessibleName(QStringLiteral("Carregando"));
}

} // namespace kelvra

#include "moc_avatar_busy_ring.cpp"
