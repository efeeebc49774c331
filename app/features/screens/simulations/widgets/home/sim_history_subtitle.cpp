/*
 * Turns one finished simulation into the short texts and the number its history row shows. The
 * three functions are pure and independent, so both row layouts can call them in any order.
 */
#include "features/screens/simulations/widgets/home/sim_history_subtitle.h"

#include "features/screens/simulations/widgets/home/sim_ongoing_state.h"

#include <QStringList>
#include <cmath>

namespace kelvra {

QString simHistorySubtitle(const SimulationListItem &item, bool brief)
{
    QStringList parts{simItemSource(item)};
    if (item.mode != SimulationMode::classic)
        parts << SimulationModeExt::label(item.mode);
    if (!brief) {
        // A room without a member count reads "0 na sala".
        if (!item.roomCode)
            parts << QStringLiteral("Solo");
        else if (item.mode != SimulationMode::duel)
            parts << QString::number(item.roomMembersCount.value_or(0)) + QStringLiteral(" na sala");
    }
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> simHistoryStatusNote(const SimulationListItem &item)
{
    // Abandoned is tested first, so an item that is also expired reads "Não entregue".
    if (item.isAbandoned())
        return QStringLiteral("Não entregue");
    if (item.isExpired())
        return QStringLiteral("Tempo esgotado");
    return std::nullopt;
}

int simHistoryScore(const SimulationListItem &item)
{
    return int(std::lround(item.finalScore)); // lround takes halves away from zero
}

} // namespace kelvra
