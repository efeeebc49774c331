/*
 * Reads the ENEM catalogue once and answers year and count questions from the copy in memory. The
 * three lists go through one template that tolerates a missing list, while each entry's own reader
 * may still throw.
 */
#include "features/screens/simulations/models/enem_question_config.h"

#include "core/models/sim_json.h"

namespace kelvra {

namespace {

// The object elements of a list, each read by T; anything but a list reads empty.
template<typename T>
QList<T> enemCatalogueList(const Json &json, const char *key)
{
    // An entry that throws ends the whole read, so no half-filled list is returned.
    QList<T> out;
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return out;
    for (const Json &item : *it) {
        if (item.is_object())
            out.append(T::fromJson(item));
    }
    return out;
}

} // namespace

EnemQuestionConfig EnemQuestionConfig::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the ENEM catalogue");
    EnemQuestionConfig c;
    c.total = sim_json::integer(json, "total", 0);
    c.disciplines = enemCatalogueList<EnemDisciplineInfo>(json, "disciplines");
    c.years = enemCatalogueList<EnemYearInfo>(json, "years");
    c.combos = enemCatalogueList<EnemCombo>(json, "combos");
    return c;
}

QList<qint64> EnemQuestionConfig::availableYears() const
{
    QList<qint64> out;
    out.reserve(years.size());
    for (const EnemYearInfo &y : years)
        out.append(y.year);
    return out;
}

qint64 EnemQuestionConfig::countLocal(const QStringList &disciplineKeys, std::optional<qint64> year) const
{
    if (disciplineKeys.isEmpty() && !year)
        return total;
    // With combos of 45 for linguagens in 2022 and 40 in 2023, that key alone gives 85, and with
    // year 2023 it gives 40. An area and year without a combo adds nothing.
    qint64 sum = 0;
    for (const EnemCombo &combo : combos) {
        if ((disciplineKeys.isEmpty() || disciplineKeys.contains(combo.discipline)) && (!year || combo.year == *year))
            sum += combo.count;
    }
    return sum;
}

} // namespace kelvra
