#pragma once
// How the state page names, filters and orders the states it lists.

#include "features/user/onboarding/onboarding_data_service.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct StateGroup {
    QString label;
    QList<BrazilianState> states; // in the order of the loaded list
};

// "Norte", "Nordeste", "Centro-Oeste", "Sudeste", "Sul", the stored text trimmed for any
// other region, "Outros" for none.
[[nodiscard]] QString stateRegionLabel(const std::optional<QString> &regiaoNome);
// query: in its search form (searchFolded); empty passes every state. Name, code and
// region label are compared in the same form.
[[nodiscard]] bool stateMatches(const BrazilianState &state, const QString &query);
// The query is this state's code exactly (in its search form).
[[nodiscard]] bool stateCodeIs(const BrazilianState &state, const QString &query);
// The passing states by region: the five regions in their fixed order, other labels after
// them in the order of their first state; the state whose code is the query comes first,
// its region ahead of the others.
[[nodiscard]] QList<StateGroup> groupStates(const QList<BrazilianState> &states, const QString &query);

} // namespace kelvra
