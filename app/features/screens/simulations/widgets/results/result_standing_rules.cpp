/*
 * Decides how a standing is presented, apart from any widget: duel or podium, which rows to show
 * and with which names, colours and initials. The functions keep no state; versus() relies on
 * isDuelLike(), and podium() produces the rows whose texts and colours come from shownName() and
 * positionColour().
 */
#include "features/screens/simulations/widgets/results/result_standing_rules.h"

#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/widgets/results/result_figures.h"
#include "platform/ui/tokens.h"

#include <algorithm>

namespace kelvra::result_standing {

namespace {
constexpr int kStandingPodiumPlaces = 3;
} // namespace

QString PodiumRow::shownName() const
{
    // The appended own row is already named "Você", so the suffix is left out there instead of
    // giving "Você (você)".
    if (isMe && name != QStringLiteral("Você"))
        return name + QStringLiteral(" (você)");
    return name;
}

bool isDuelLike(const SimulationResultModel &result)
{
    // A room of any mode in which exactly two were ranked counts as a duel too.
    return SimulationModeExt::parse(result.mode) == SimulationMode::duel || (result.standing && result.standing->rankedTotal == 2);
}

std::optional<Versus> versus(const SimulationResultModel &result)
{
    if (!result.standing || !isDuelLike(result) || result.standing->podium.size() <= 1)
        return std::nullopt;
    const QList<SimulationPodiumEntry> &podium = result.standing->podium;
    const auto me = std::find_if(podium.begin(), podium.end(), [](const SimulationPodiumEntry &e) { return e.isMe; });
    const auto other = std::find_if(podium.begin(), podium.end(), [](const SimulationPodiumEntry &e) { return !e.isMe; });
    return Versus{me != podium.end() ? *me : podium.first(), other != podium.end() ? *other : podium.last(),
                  result.standing->rank == 1};
}

Podium podium(const SimulationStanding &standing, qint64 myScore)
{
    Podium out;
    out.rankedTotal = standing.rankedTotal;
    bool meShown = false;
    for (qsizetype i = 0; i < standing.podium.size() && i < kStandingPodiumPlaces; ++i) {
        const SimulationPodiumEntry &e = standing.podium.at(i);
        // The position is the place in the list, counted from 1, not a field of the entry.
        out.rows.append({qint64(i) + 1, e.name, e.userId, e.scorePct, e.isMe});
        meShown = meShown || e.isMe;
    }
    // Looks only at the rows shown: a student fifth in the list with rank 5 gives positions 1, 2,
    // 3 and 5. The empty user id makes ResultFace draw an initial instead of an avatar.
    if (!meShown) {
        out.rows.append({standing.rank, QStringLiteral("Você"), QString(), myScore, true});
        out.ownRowAppended = true;
    }
    return out;
}

QColor positionColour(qint64 position)
{
    switch (position) {
    case 1: return result_figures::medalColour(QStringLiteral("gold"));
    case 2: return result_figures::medalColour(QStringLiteral("silver"));
    case 3: return result_figures::medalColour(QStringLiteral("bronze"));
    default: return ui::color::TextMuted;
    }
}

QString faceInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A surrogate pair is one character.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

} // namespace kelvra::result_standing
