#pragma once
// The question catalogue of the ENEM bank: its total, the areas and years that have
// questions and the count of each area in each year, for the configuration form's
// choices and counts. Immutable once read.

#include "features/screens/simulations/models/enem_catalogue_entries.h"
#include "platform/json/json.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace kelvra {

struct EnemQuestionConfig {
    qint64 total = 0;
    QList<EnemDisciplineInfo> disciplines;
    QList<EnemYearInfo> years;
    QList<EnemCombo> combos;

    // A "total" that is not a number fails the reply; list elements that are not objects
    // are skipped, a list that is not a list reads empty, but a wrong kind inside an
    // object element fails the reply (SimulationParseError).
    [[nodiscard]] static EnemQuestionConfig fromJson(const Json &json);
    [[nodiscard]] static EnemQuestionConfig empty() { return {}; }

    // The year of every entry of years, in reply order, repeats kept.
    [[nodiscard]] QList<qint64> availableYears() const;
    // Questions of the given areas (none: all) in the given year (none: all). With
    // neither, the catalogue's total, whatever the combos add up to.
    [[nodiscard]] qint64 countLocal(const QStringList &disciplineKeys, std::optional<qint64> year) const;
};

} // namespace kelvra
