/*
 * Reads an olympiad's question catalogue and answers questions about it locally. fromJson builds
 * the number lists and combos; countLocal then sums over the combos, while hasMultipleLevels and
 * hasMultipleStages look only at the lists.
 */
#include "features/screens/simulations/models/olympiad_question_config.h"

#include "core/models/sim_json.h"
#include "core/models/simulation_parse_error.h"

#include <algorithm>

namespace kelvra {

namespace {

QList<qint64> catalogueNumbers(const Json &json, const char *key)
{
    QList<qint64> out;
    for (const Json &item : sim_json::list(json, key)) {
        const auto n = sim_json::numberValue(item);
        // One bad element fails the whole list, and the message names the key it was under.
        if (!n)
            throw SimulationParseError(QStringLiteral("\"%1\" must hold numbers").arg(QLatin1String(key)));
        out.append(*n);
    }
    return out;
}

qsizetype nonZeroEntries(const QList<qint64> &values)
{
    return std::count_if(values.begin(), values.end(), [](qint64 v) { return v != 0; });
}

} // namespace

OlympiadQuestionConfig OlympiadQuestionConfig::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an olympiad catalogue");
    (void)sim_json::requiredText(json, "olympiad_id");
    OlympiadQuestionConfig c;
    // Taken from the reply as it is, not summed from the combos, so the two may differ.
    c.totalQuestions = sim_json::integer(json, "total_questions", 0);
    c.years = catalogueNumbers(json, "years");
    c.levels = catalogueNumbers(json, "levels");
    c.stages = catalogueNumbers(json, "stages");
    for (const Json &item : sim_json::list(json, "combos"))
        c.combos.append(QuestionCombo::fromJson(item));
    return c;
}

qint64 OlympiadQuestionConfig::countLocal(qint64 level, qint64 stage, std::optional<qint64> year) const
{
    qint64 sum = 0;
    for (const QuestionCombo &combo : combos) {
        // With combos of level 1 holding 10 and level 0 holding 5, asking for level 0 gives 15 and
        // for level 1 gives 10.
        if ((level == 0 || combo.level == level) && (!year || combo.year == *year) && (stage == 0 || combo.stage == stage))
            sum += combo.count;
    }
    return sum;
}

bool OlympiadQuestionConfig::hasMultipleLevels() const
{
    // The 0 entries do not count: [0, 1] gives false, [0, 1, 2] gives true.
    return nonZeroEntries(levels) > 1;
}

bool OlympiadQuestionConfig::hasMultipleStages() const
{
    return nonZeroEntries(stages) > 1;
}

} // namespace kelvra
