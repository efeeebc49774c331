/*
 * Reads and writes one subject and sums up its topics. The topics list keeps the implicit and
 * archived ones, so the counts pass through one visibility test before their own condition.
 * Mastered and done are separate measures that can overlap, and nothing is cached: each call walks
 * the list again.
 */
#include "features/screens/study_cycle/models/study_cycle_subject.h"

#include "core/models/cycle_json.h"
#include "core/models/study_block.h"

namespace kelvra {

namespace {

bool isVisibleTopic(const StudyCycleTopic &t)
{
    return !t.isImplicit && !t.isArchived;
}

// Counts in place, without the copies of topics that visibleTopics() makes.
template<typename Pred>
int countVisibleTopics(const QList<StudyCycleTopic> &topics, Pred pred)
{
    int n = 0;
    // The conditional covers the whole && expression, so a hidden topic adds 0 and pred isn't
    // called for it.
    for (const auto &t : topics)
        n += isVisibleTopic(t) && pred(t) ? 1 : 0;
    return n;
}

} // namespace

QList<StudyCycleTopic> StudyCycleSubject::visibleTopics() const
{
    QList<StudyCycleTopic> out;
    for (const auto &t : topics)
        if (isVisibleTopic(t))
            out.append(t);
    return out;
}

// Not the complement of visibleTopics: an implicit topic is in neither list, archived or not.
QList<StudyCycleTopic> StudyCycleSubject::archivedTopics() const
{
    QList<StudyCycleTopic> out;
    for (const auto &t : topics)
        if (t.isArchived && !t.isImplicit)
            out.append(t);
    return out;
}

int StudyCycleSubject::topicsMastered() const
{
    return countVisibleTopics(topics, [](const StudyCycleTopic &t) { return t.isMastered(); });
}

// Done means that doneAt is set, whatever the mastery state, so one topic may count both here and
// in topicsMastered.
int StudyCycleSubject::topicsDone() const
{
    return countVisibleTopics(topics, [](const StudyCycleTopic &t) { return t.doneAt.has_value(); });
}

// A mastered topic isn't counted even when its scope flag is off.
int StudyCycleSubject::topicsOutOfScope() const
{
    return countVisibleTopics(topics, [](const StudyCycleTopic &t) { return !t.inScopeCurrent && !t.isMastered(); });
}

// Needs at least one visible topic, since otherwise 0 == 0 would call an empty subject mastered.
// Hidden topics don't hold it back: with four topics, one archived and the other three mastered, 3
// == 3 gives true.
bool StudyCycleSubject::isFullyMastered() const
{
    const int visible = countVisibleTopics(topics, [](const StudyCycleTopic &) { return true; });
    return visible > 0 && topicsMastered() == visible;
}

int StudyCycleSubject::targetMinutes() const
{
    return roundedMinutes(targetSecondsWeek);
}

StudyCycleSubject StudyCycleSubject::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleSubject s;
    // A subject without an id raises an error; the other fields have a fallback or may stay unset.
    s.id = requiredId(o, "id");
    s.name = text(o, "name");
    s.weight = integer(o, "weight", 6);
    s.difficulty = integer(o, "difficulty", 6);
    s.displayOrder = integer(o, "display_order", 0);
    s.targetSecondsWeek = integer(o, "target_seconds_week", 0);
    s.investedSecondsWeek = integer(o, "invested_seconds_week", 0);
    s.lockedMinutesWeek = nullableInt(o, "locked_minutes_week", 0);
    s.sessionsPerRound = nullableInt(o, "sessions_per_round", 2);
    s.blockMinutes = nullableInt(o, "block_minutes", 50);
    s.planRoundBlocks = integer(o, "plan_round_blocks", 0);
    s.planExpectedBlocks = real(o, "plan_expected_blocks").value_or(0.0);
    s.examPhase = nullableInt(o, "exam_phase", 2);
    s.struggling = flag(o, "struggling");
    s.isExam = flag(o, "is_exam");
    s.topics = records<StudyCycleTopic>(o, "topics");
    return s;
}

Json StudyCycleSubject::toJson() const
{
    return cycle_json::treeOf(*this);
}

// Topics are written in full, hidden ones included, so archivedTopics and the counts still have
// what they need after the subject is read back.
void StudyCycleSubject::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("id", id);
    out.put("name", name);
    out.put("weight", weight);
    out.put("difficulty", difficulty);
    out.put("display_order", displayOrder);
    out.put("target_seconds_week", targetSecondsWeek);
    out.put("invested_seconds_week", investedSecondsWeek);
    out.put("locked_minutes_week", lockedMinutesWeek);
    out.put("sessions_per_round", sessionsPerRound);
    out.put("block_minutes", blockMinutes);
    out.put("plan_round_blocks", planRoundBlocks);
    out.put("plan_expected_blocks", planExpectedBlocks);
    out.put("exam_phase", examPhase);
    out.put("struggling", struggling);
    out.put("is_exam", isExam);
    out.list("topics", topics);
}

} // namespace kelvra
