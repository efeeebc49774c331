/*
 * Turns a flat list of states into labelled region groups, filtered by a search query.
 * groupStates() is the main path: it asks stateMatches() which states pass, files each one under
 * its stateRegionLabel(), sorts the groups and then lets an exact code jump to the front. Queries
 * must arrive already folded, because only the state's own texts are folded here. Nothing is kept
 * between calls.
 */
#include "features/user/onboarding/steps/state_regions.h"

#include "core/utils/search_fold.h"

#include <QStringList>
#include <algorithm>

namespace kelvra {

QString stateRegionLabel(const std::optional<QString> &regiaoNome)
{
    // A missing region and one made only of spaces both end up as empty text, and so as "Outros".
    const QString text = regiaoNome ? regiaoNome->toLower().trimmed() : QString();
    // "nordeste" before "norte", which it contains.
    if (text.contains(QLatin1String("nordeste")))
        return QStringLiteral("Nordeste");
    if (text.contains(QLatin1String("norte")))
        return QStringLiteral("Norte");
    if (text.contains(QLatin1String("centro")))
        return QStringLiteral("Centro-Oeste");
    if (text.contains(QLatin1String("sudeste")))
        return QStringLiteral("Sudeste");
    if (text.contains(QLatin1String("sul")))
        return QStringLiteral("Sul");
    // Non-empty text means regiaoNome holds a value, so it can be dereferenced. The stored
    // spelling is returned, not the lower-case copy.
    if (!text.isEmpty())
        return regiaoNome->trimmed();
    return QStringLiteral("Outros");
}

bool stateMatches(const BrazilianState &state, const QString &query)
{
    // The region label counts as well, so typing a region's name passes all of its states.
    return query.isEmpty() || searchFolded(state.nome).contains(query) || searchFolded(state.sigla).contains(query)
           || searchFolded(stateRegionLabel(state.regiaoNome)).contains(query);
}

bool stateCodeIs(const BrazilianState &state, const QString &query)
{
    // An empty query is refused first, otherwise it would equal the code of a state whose sigla is
    // empty.
    return !query.isEmpty() && searchFolded(state.sigla) == query;
}

QList<StateGroup> groupStates(const QList<BrazilianState> &states, const QString &query)
{
    static const QStringList fixedOrder{QStringLiteral("Norte"), QStringLiteral("Nordeste"), QStringLiteral("Centro-Oeste"),
                                        QStringLiteral("Sudeste"), QStringLiteral("Sul")};
    QList<StateGroup> groups;
    for (const BrazilianState &state : states) {
        if (!stateMatches(state, query))
            continue;
        const QString label = stateRegionLabel(state.regiaoNome);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const StateGroup &g) { return g.label == label; });
        if (it == groups.end())
            groups.append(StateGroup{label, {state}});
        else
            it->states.append(state);
    }
    // Stable: the other labels keep the order of their first state.
    std::stable_sort(groups.begin(), groups.end(), [](const StateGroup &a, const StateGroup &b) {
        const auto rank = [](const QString &label) {
            // A label outside the fixed five ranks as 5, behind "Sul" at 4.
            const qsizetype i = fixedOrder.indexOf(label);
            return i < 0 ? fixedOrder.size() : i;
        };
        return rank(a.label) < rank(b.label);
    });
    // A code typed in full names one state: it leads its region, and its region the list.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QList<BrazilianState> &members = groups[i].states;
        const auto exact = std::find_if(members.begin(), members.end(),
                                        [&](const BrazilianState &s) { return stateCodeIs(s, query); });
        if (exact == members.end())
            continue;
        // Moves the match to the front and shifts the ones before it by one: A, B, C with C exact
        // becomes C, A, B.
        std::rotate(members.begin(), exact, exact + 1);
        // Moving group 3 to 0 gives 3, 0, 1, 2. The loop must stop here, since members no longer
        // refers to the same group after the move.
        groups.move(i, 0);
        break;
    }
    return groups;
}

} // namespace kelvra
