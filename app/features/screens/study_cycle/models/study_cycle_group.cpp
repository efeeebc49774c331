/*
 * Converts one study group between its JSON record and the in-memory object, and answers counts
 * and lists over its subjects. allSubjects holds the exam entries together with the ordinary ones;
 * the queries leave the exam entries out, while reading and writing keep them. Nothing is cached,
 * so each query walks the subjects again and follows any change to them at once. fromJson and
 * writeFields use the same keys and have to change together, or a field is lost on a round trip.
 */
#include "features/screens/study_cycle/models/study_cycle_group.h"

#include "core/models/cycle_json.h"
#include "core/models/parse_hex_color.h"

namespace kelvra {

namespace {

// Adds up count(s) for the subjects that are not exams. The counting methods go through here, so
// the exam rule is kept in one place for them; an empty list gives 0.
template<typename Count>
int sumOverSubjects(const QList<StudyCycleSubject> &subjects, Count count)
{
    int n = 0;
    for (const auto &s : subjects)
        if (!s.isExam)
            n += count(s);
    return n;
}

} // namespace

QList<StudyCycleSubject> StudyCycleGroup::subjects() const
{
    // Returns copies, so changing the result does not change the group; edits have to go to
    // allSubjects.
    QList<StudyCycleSubject> out;
    for (const auto &s : allSubjects)
        if (!s.isExam)
            out.append(s);
    return out;
}

bool StudyCycleGroup::isEmpty() const
{
    // Counts 1 per ordinary subject, so a group holding only exam entries is empty. When isList()
    // holds, subjects without a visible topic also leave it empty; in other modes a single subject
    // is enough.
    const bool noSubject = sumOverSubjects(allSubjects, [](const StudyCycleSubject &) { return 1; }) == 0;
    return noSubject || (isList() && topicsCount() == 0);
}

int StudyCycleGroup::topicsCount() const
{
    return sumOverSubjects(allSubjects, [](const StudyCycleSubject &s) { return int(s.visibleTopics().size()); });
}

int StudyCycleGroup::topicsMastered() const
{
    return sumOverSubjects(allSubjects, [](const StudyCycleSubject &s) { return s.topicsMastered(); });
}

int StudyCycleGroup::listDone() const
{
    return sumOverSubjects(allSubjects, [](const StudyCycleSubject &s) { return s.topicsDone(); });
}

QList<StudyCycleTopic> StudyCycleGroup::allVisibleTopics() const
{
    // Topics keep the order of their subjects, and those of exam entries are left out.
    QList<StudyCycleTopic> out;
    for (const auto &s : allSubjects)
        if (!s.isExam)
            out.append(s.visibleTopics());
    return out;
}

QList<StudyCycleTopic> StudyCycleGroup::topicsInScope() const
{
    QList<StudyCycleTopic> out;
    for (const auto &t : allVisibleTopics())
        if (t.inScopeCurrent || t.isMastered())
            out.append(t);
    return out;
}

int StudyCycleGroup::topicsOutOfScope() const
{
    // Adds each subject's own count rather than subtracting topicsInScope() from the total.
    return sumOverSubjects(allSubjects, [](const StudyCycleSubject &s) { return s.topicsOutOfScope(); });
}

bool StudyCycleGroup::hasSecondPhaseSubject() const
{
    // Each subject in the second phase adds 1, so one is enough for a sum above zero. An exam
    // entry with examPhase 2 does not count.
    return sumOverSubjects(allSubjects, [](const StudyCycleSubject &s) { return s.examPhase == 2 ? 1 : 0; }) > 0;
}

ui::Rgba StudyCycleGroup::color() const
{
    // Parsed from the stored text on each call, so the colour cannot drift from colorHex.
    return parseHexColor(colorHex);
}

StudyCycleGroup StudyCycleGroup::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleGroup g;
    g.id = requiredId(o, "id");
    g.label = text(o, "label");
    g.focusKind = text(o, "focus_kind", QStringLiteral("custom"));
    g.focusOlympiadId = optionalText(o, "focus_olympiad_id");
    g.iconName = text(o, "icon_name", QStringLiteral("target"));
    g.colorHex = text(o, "color_hex", QStringLiteral("#8B45A3"));
    g.weight = integer(o, "weight", 6);
    g.isActive = flagOn(o, "is_active");
    // Mode and phase pass through wire conversions here and back in writeFields, while focus_kind
    // and phase_mode stay plain text.
    g.mode = studyGroupModeFromWire(text(o, "mode"));
    g.displayOrder = integer(o, "display_order", 0);
    g.targetSecondsWeek = integer(o, "target_seconds_week", 0);
    g.investedSecondsWeek = integer(o, "invested_seconds_week", 0);
    g.templateSlug = optionalText(o, "template_slug");
    // Exam entries are read as well; the queries filter them out later.
    g.allSubjects = records<StudyCycleSubject>(o, "subjects");
    g.targetDate = date(o, "target_date");
    // The effective date, the days left and the passed deadline come from the record. Nothing here
    // derives them from target_date, so changing targetDate alone leaves them as they were.
    g.effectiveTargetDate = date(o, "effective_target_date");
    g.targetDateEstimated = flag(o, "target_date_estimated");
    g.daysUntilTarget = nullableInt(o, "days_until_target", 0);
    g.deadlinePassed = flag(o, "deadline_passed");
    g.topicsNeverStudied = integer(o, "topics_never_studied", 0);
    // A record without coverage gets a default one, so the field can be used without a check.
    g.coverage = nested<StudyCycleCoverage>(o, "coverage").value_or(StudyCycleCoverage{});
    g.phase = studyPhaseFromWire(text(o, "phase"));
    g.phaseMode = text(o, "phase_mode", QStringLiteral("auto"));
    g.examStage = integer(o, "exam_stage", 1);
    g.examStageSet = nullableInt(o, "exam_stage_set", 1);
    g.nextExamStage = nullableInt(o, "next_exam_stage", 1);
    g.askStage = flag(o, "ask_stage");
    g.examMinutes = nullableInt(o, "exam_minutes", 0);
    return g;
}

Json StudyCycleGroup::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCycleGroup::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("id", id);
    out.put("label", label);
    out.put("focus_kind", focusKind);
    out.put("focus_olympiad_id", focusOlympiadId);
    out.put("icon_name", iconName);
    out.put("color_hex", colorHex);
    out.put("weight", weight);
    out.put("is_active", isActive);
    out.put("mode", studyGroupModeWire(mode));
    out.put("display_order", displayOrder);
    out.put("target_seconds_week", targetSecondsWeek);
    out.put("invested_seconds_week", investedSecondsWeek);
    out.put("template_slug", templateSlug);
    // Writes allSubjects and not subjects(); the filtered list would drop the exam entries from
    // the saved record.
    out.list("subjects", allSubjects);
    out.putDate("target_date", targetDate);
    out.putDate("effective_target_date", effectiveTargetDate);
    out.put("target_date_estimated", targetDateEstimated);
    out.put("days_until_target", daysUntilTarget);
    out.put("deadline_passed", deadlinePassed);
    out.put("topics_never_studied", topicsNeverStudied);
    out.record("coverage", coverage);
    out.put("phase", studyPhaseWire(phase));
    out.put("phase_mode", phaseMode);
    out.put("exam_stage", examStage);
    out.put("exam_stage_set", examStageSet);
    out.put("next_exam_stage", nextExamStage);
    out.put("ask_stage", askStage);
    out.put("exam_minutes", examMinutes);
}

} // namespace kelvra
