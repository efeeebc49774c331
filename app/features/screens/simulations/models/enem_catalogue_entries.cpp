/*
 * Reads the catalogue's list entries, passing a default for each absent key and checking the type
 * of values that are not kept.
 */
#include "features/screens/simulations/models/enem_catalogue_entries.h"

#include "core/models/sim_json.h"

namespace kelvra {

EnemCombo EnemCombo::fromJson(const Json &json)
{
    return EnemCombo{sim_json::text(json, "discipline", QString()), sim_json::integer(json, "year", 0),
                     sim_json::integer(json, "count", 0)};
}

EnemYearInfo EnemYearInfo::fromJson(const Json &json)
{
    // Checked before the entry is built, so a mistyped count fails it although the number is
    // dropped.
    sim_json::checkNumber(json, "count");
    return EnemYearInfo{sim_json::integer(json, "year", 0)};
}

EnemDisciplineInfo EnemDisciplineInfo::fromJson(const Json &json)
{
    sim_json::checkText(json, "discipline");
    sim_json::checkNumber(json, "count");
    return {};
}

} // namespace kelvra
