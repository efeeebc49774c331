/*
 * Reads an official exam entry, names it for display and writes it back as request parameters.
 * Whether day is set decides the form in both label() and toRpcJson(): with a day, level and stage
 * are left out.
 */
#include "features/screens/simulations/models/official_exam.h"

#include "core/models/sim_json.h"

#include <QStringList>

namespace kelvra {

OfficialExam OfficialExam::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an official exam");
    OfficialExam e;
    e.year = sim_json::integer(json, "year", 0);
    e.level = sim_json::integer(json, "level", 0);
    e.stage = sim_json::integer(json, "stage", 0);
    e.day = sim_json::optionalInt(json, "day");
    e.questionCount = sim_json::integer(json, "question_count", 0);
    e.durationSeconds = sim_json::integer(json, "duration_seconds", 0);
    e.officialTime = sim_json::exactlyTrue(json, "official_time");
    return e;
}

QString OfficialExam::label() const
{
    if (day)
        return QStringLiteral("%1 · Dia %2").arg(year).arg(*day);
    // Zero means the exam has no level or stage, so that part is dropped: year 2021, level 0,
    // stage 2 gives "2021 · 2ª fase".
    QStringList parts{QString::number(year)};
    if (level > 0)
        parts << QStringLiteral("N%1").arg(level);
    if (stage > 0)
        parts << QStringLiteral("%1ª fase").arg(stage);
    return parts.join(QStringLiteral(" · "));
}

Json OfficialExam::toRpcJson(const std::optional<QString> &language) const
{
    Json out = Json::object();
    out["year"] = year;
    if (!day) {
        // Sent even when 0, unlike in label(), where a 0 is hidden.
        out["level"] = level;
        out["stage"] = stage;
        return out;
    }
    out["day"] = *day;
    // For day 2 a given language is silently dropped, so callers may pass it for any exam.
    if (*day == 1 && language)
        out["language"] = *language;
    return out;
}


} // namespace kelvra
