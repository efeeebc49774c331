/*
 * Reads one combo of an olympiad's catalogue, insisting on all four numbers.
 */
#include "features/screens/simulations/models/question_combo.h"

#include "core/models/sim_json.h"
#include "core/models/simulation_parse_error.h"

namespace kelvra {

namespace {

qint64 comboNumber(const Json &json, const char *key)
{
    // No default here: 0 already means "has no such value", so a missing key must not pass for it.
    const auto n = sim_json::optionalInt(json, key);
    if (!n)
        throw SimulationParseError(QStringLiteral("a combo needs \"%1\"").arg(QLatin1String(key)));
    return *n;
}

} // namespace

QuestionCombo QuestionCombo::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a combo");
    // The values are matched by position, so their order must follow the fields of the struct.
    return QuestionCombo{comboNumber(json, "year"), comboNumber(json, "level"), comboNumber(json, "stage"),
                         comboNumber(json, "count")};
}

} // namespace kelvra
