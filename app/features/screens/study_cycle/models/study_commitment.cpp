/*
 * Reads and writes the weekly availability and the fixed weekly blocks. Each record has its keys
 * spelled twice, in fromJson and in writeFields, and the two must stay in step for a saved record
 * to read back the same. toJson lists no keys itself; it passes the record to cycle_json::treeOf.
 */
#include "features/screens/study_cycle/models/study_commitment.h"

#include "core/models/cycle_json.h"

#include <algorithm>
#include <array>

namespace kelvra {

QString StudyAvailabilityDay::longLabel(int weekday)
{
    static constexpr std::array<const char *, 7> names{"Domingo", "Segunda", "Terça", "Quarta",
                                                       "Quinta",  "Sexta",   "Sábado"};
    // The clamp keeps the index valid, as at() would throw: -1 gives "Domingo" and 9 gives
    // "Sábado".
    return QString::fromUtf8(names.at(std::size_t(std::clamp(weekday, 0, 6))));
}

StudyAvailabilityDay StudyAvailabilityDay::fromJson(const Json &o)
{
    return {cycle_json::integer(o, "weekday", 0), cycle_json::integer(o, "minutes", 0)};
}

Json StudyAvailabilityDay::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyAvailabilityDay::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("weekday", weekday);
    out.put("minutes", minutes);
}

StudyCommitment StudyCommitment::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCommitment c;
    c.id = requiredId(o, "id");
    c.subjectId = text(o, "subject_id");
    c.subjectName = text(o, "subject_name");
    c.groupId = text(o, "group_id");
    // The fall-backs here repeat the member initialisers in the header; change both together.
    c.weekday = integer(o, "weekday", 1);
    c.minutes = integer(o, "minutes", 60);
    c.intent = text(o, "intent", QStringLiteral("questoes"));
    // A name outside the known frequencies reads as weekly.
    c.frequency = commitmentFrequencyFromWire(text(o, "frequency"));
    c.isExam = flag(o, "is_exam");
    return c;
}

Json StudyCommitment::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCommitment::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("id", id);
    out.put("subject_id", subjectId);
    out.put("subject_name", subjectName);
    out.put("group_id", groupId);
    out.put("weekday", weekday);
    out.put("minutes", minutes);
    out.put("intent", intent);
    out.put("frequency", commitmentFrequencyWire(frequency));
    out.put("is_exam", isExam);
}

} // namespace kelvra
