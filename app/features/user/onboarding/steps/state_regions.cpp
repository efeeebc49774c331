#include "features/user/onboarding/steps/state_regions.h"

#include <QStringList>
#include <algorithm>

namespace kelvra {

QString stateRegionLabel(const std::optional<QString> &regiaoNome)
{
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
    if (!text.isEmpty())
        return regiaoNome->trimmed();
    return QStringLiteral("Outros");
}

bool stateMatches(const BrazilianState &state, const QString &query)
{
    return query.isEmpty() || state.nome.toLower().contains(query) || state.sigla.toLower().contains(query)
           || stateRegionLabel(state.regiaoNome).toLower().contains(query);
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
            const qsizetype i = fixedOrder.indexOf(label);
            return i < 0 ? fixedOrder.size() : i;
        };
        return rank(a.label) < rank(b.label);
    });
    return groups;
}

} // namespace kelvra
