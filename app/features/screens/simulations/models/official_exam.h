#pragma once
// One complete past exam that a simulation can reproduce (mode official): an olympiad's
// year, level and stage, or an ENEM year and day.

#include "features/screens/simulations/models/simulation_hash.h"
#include "platform/json/json.h"

#include <QHash>
#include <QString>
#include <optional>

namespace kelvra {

struct OfficialExam {
    qint64 year = 0;
    qint64 level = 0;
    qint64 stage = 0;
    std::optional<qint64> day;
    qint64 questionCount = 0;
    qint64 durationSeconds = 0;
    bool officialTime = false;

    // One entry of the official exam list. Throws SimulationParseError when a number key
    // holds anything but a number or null.
    [[nodiscard]] static OfficialExam fromJson(const Json &json);
    // "2023 · Dia 1", "2019 · N2 · 1ª fase".
    [[nodiscard]] QString label() const;
    // The exam as create_room takes it; the language goes only with the first ENEM day.
    [[nodiscard]] Json toRpcJson(const std::optional<QString> &language) const;

    // The same exam whatever the list says of its size and time.
    friend bool operator==(const OfficialExam &a, const OfficialExam &b)
    {
        return a.year == b.year && a.level == b.level && a.stage == b.stage && a.day == b.day;
    }
};

[[nodiscard]] inline size_t qHash(const OfficialExam &exam, size_t seed = 0)
{
    return qHashMulti(seed, exam.year, exam.level, exam.stage, sim_hash::optional(exam.day));
}

} // namespace kelvra
