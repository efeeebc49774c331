/*
 * Reads and writes one topic and works out what is shown for it: progress in the week and in the
 * current pass, the minutes left, and a status with a Portuguese label and detail. The status
 * comes from a ladder of checks in which the first match wins, so their order is part of the
 * result. Mastery is taken from the server's word, while the progress figures are computed from
 * seconds on each call.
 */
#include "features/screens/study_cycle/models/study_cycle_topic.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "core/models/cycle_json.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// Takes the date in the time zone the value already carries; nothing is converted to local time
// here.
QString dayMonthOf(const QDateTime &t)
{
    return fmtDayMonth(t.date());
}

// Shared by the mastered and learned statuses so that both show the same text. The static lives as
// long as the program, which makes the returned reference valid to keep.
const QString &weakPointDetail()
{
    static const QString text = QStringLiteral("Ponto fraco: volta antes dos outros");
    return text;
}

} // namespace

// Compares the exact word, so an unknown state counts as neither mastered nor learned.
bool StudyCycleTopic::isMastered() const
{
    return masteryState == QLatin1String("dominado");
}

bool StudyCycleTopic::isLearned() const
{
    return masteryState == QLatin1String("aprendido");
}

// The server's answer wins when there is one, even for a mastered topic. Without it, a topic that
// isn't mastered is in progress if it is being relearned or has time in its first pass: 600
// seconds with no completed pass give true, the same 600 after one pass give false unless relearn
// is set.
bool StudyCycleTopic::isInProgress() const
{
    if (inProgress)
        return *inProgress;
    return !isMastered() && (relearn || (passSeconds >= 1 && passesCompleted == 0));
}

// A topic without a weekly target is never behind.
bool StudyCycleTopic::isBehind() const
{
    return targetSecondsWeek > 0 && investedSecondsWeek < targetSecondsWeek;
}

// The early return also keeps the division away from zero. Time beyond the target is capped: 5400
// of 3600 seconds give 1.0, not 1.5.
double StudyCycleTopic::progress() const
{
    if (targetSecondsWeek < 1)
        return 0.0;
    return std::clamp(double(investedSecondsWeek) / double(targetSecondsWeek), 0.0, 1.0);
}

// Measures the current pass against the topic's size, not the week against its target: 1800 of
// 7200 seconds give 0.25.
double StudyCycleTopic::passProgress() const
{
    if (sizeSeconds < 1)
        return 0.0;
    return std::clamp(double(passSeconds) / double(sizeSeconds), 0.0, 1.0);
}

int StudyCycleTopic::remainingMinutes() const
{
    if (isMastered())
        return 0;
    // Rounds up so that a started minute counts whole: 7200 less 7130 leaves 70 seconds, which
    // gives 2. The 64-bit subtraction can't overflow, and a pass longer than the size goes
    // negative and is clamped to 0.
    const double minutes = std::ceil(double(qint64(sizeSeconds) - qint64(passSeconds)) / 60.0);
    return int(std::clamp(minutes, 0.0, 100000.0));
}

// Archived comes first, so it hides any other state. Mastered comes before the round, so a
// mastered topic with blocks queued still reads «Dominado». The round comes before the scope, so
// an out-of-scope topic with blocks left still shows as in the round.
TopicStatus StudyCycleTopic::status() const
{
    if (isArchived)
        return {TopicStatusKind::archived, QStringLiteral("Fora do ciclo"),
                QStringLiteral("Você tirou do ciclo. O histórico continua guardado.")};
    if (isMastered()) {
        // A weak point changes only the detail; the kind and label stay, and the review date isn't
        // shown.
        if (weak)
            return {TopicStatusKind::mastered, QStringLiteral("Dominado"), weakPointDetail()};
        // The explicit QString gives both branches of the conditional one type, as + may yield a
        // QStringBuilder instead of a string.
        const QString base = investedSecondsTotal < 1
            ? QStringLiteral("Você marcou que já sabe")
            : QString(formatStudyDuration(investedSecondsTotal) + QStringLiteral(" de estudo"));
        const QString review = nextReviewDue ? QString(QStringLiteral(" · revisão dia ") + dayMonthOf(*nextReviewDue))
                                             : QStringLiteral(" · só revisão daqui pra frente");
        return {TopicStatusKind::mastered, QStringLiteral("Dominado"), base + review};
    }
    // With 3 blocks planned and 1 done, 2 are queued. Once all 3 are done the topic falls through
    // to the checks below.
    if (roundBlocks > 0 && roundBlocksDone < roundBlocks) {
        const qint64 queued = qint64(roundBlocks) - qint64(roundBlocksDone);
        return {TopicStatusKind::inRound, QStringLiteral("Nesta rodada"),
                queued == 1 ? QStringLiteral("1 bloco na fila agora")
                            : QString(QString::number(queued) + QStringLiteral(" blocos na fila agora"))};
    }
    if (!inScopeCurrent)
        return {TopicStatusKind::outOfScope, QStringLiteral("Fora até a prova"),
                QStringLiteral("Não cabe no tempo até a prova. Dá para trazer de volta.")};
    // Stands before the learned check, so a learned topic that is being relearned reads as in
    // progress.
    if (isInProgress())
        return {TopicStatusKind::inProgress, QStringLiteral("Em andamento"),
                formatStudyDuration(passSeconds) + QStringLiteral(" de ") + formatStudyDuration(sizeSeconds)
                    + QStringLiteral(" nesta passada")};
    if (isLearned()) {
        if (weak)
            return {TopicStatusKind::learned, QStringLiteral("Aprendido"), weakPointDetail()};
        return {TopicStatusKind::learned, QStringLiteral("Aprendido"),
                nextReviewDue ? QString(QStringLiteral("Revisão dia ") + dayMonthOf(*nextReviewDue))
                              : QStringLiteral("Volta numa próxima passada para fixar")};
    }
    // Both remaining results have the kind waiting; only the texts tell a topic with no completed
    // pass from one seen before.
    if (passesCompleted < 1)
        return {TopicStatusKind::waiting, QStringLiteral("Na fila"),
                QStringLiteral("Entra quando chegar a vez dele na trilha")};
    return {TopicStatusKind::waiting, QStringLiteral("Visto"),
            QStringLiteral("Já passou uma vez. Volta quando os outros andarem.")};
}

StudyCycleTopic StudyCycleTopic::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleTopic t;
    t.id = requiredId(o, "id");
    t.name = text(o, "name");
    // Size and priority travel as numbers and are enums in memory; writeFields turns them back
    // with the matching functions.
    t.size = topicSizeFromValue(integer(o, "size", 2));
    t.priority = topicPriorityFromValue(integer(o, "priority", 2));
    t.displayOrder = integer(o, "display_order", 0);
    t.targetSecondsWeek = integer(o, "target_seconds_week", 0);
    t.investedSecondsWeek = integer(o, "invested_seconds_week", 0);
    t.manualSecondsWeek = integer(o, "manual_seconds_week", 0);
    t.sessionsCountWeek = integer(o, "sessions_count_week", 0);
    t.investedSecondsTotal = integer(o, "invested_seconds_total", 0);
    t.lastStudiedAt = date(o, "last_studied_at");
    t.masteryState = text(o, "mastery_state", QStringLiteral("novo"));
    t.inScopeCurrent = flagOn(o, "in_scope_current");
    t.nextReviewDue = date(o, "next_review_due");
    t.passSeconds = integer(o, "pass_seconds", 0);
    // A topic sent without a size counts as 7200 seconds, so with no time in its pass and not
    // mastered it has 120 minutes left.
    t.sizeSeconds = integer(o, "size_seconds", 7200);
    t.passesCompleted = integer(o, "passes_completed", 0);
    t.relearn = flag(o, "relearn");
    t.roundBlocks = integer(o, "round_blocks", 0);
    t.roundBlocksDone = integer(o, "round_blocks_done", 0);
    t.note = trimmedText(o, "note");
    t.linkUrl = trimmedText(o, "link_url");
    t.doneAt = date(o, "done_at");
    t.forceScope = flag(o, "force_scope");
    t.isImplicit = flag(o, "is_implicit");
    t.isArchived = flag(o, "is_archived");
    // Only a real boolean sets the field. Reading it with flag() would turn a missing answer into
    // false, and isInProgress would then never use its own rule.
    if (const Json &v = valueAt(o, "in_progress"); v.is_boolean())
        t.inProgress = v.get<bool>();
    t.weak = flag(o, "weak");
    t.sizeFactor = real(o, "size_factor").value_or(1.0);
    return t;
}

Json StudyCycleTopic::toJson() const
{
    return cycle_json::treeOf(*this);
}

void StudyCycleTopic::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("id", id);
    out.put("name", name);
    out.put("size", topicSizeValue(size));
    out.put("priority", topicPriorityValue(priority));
    out.put("display_order", displayOrder);
    out.put("target_seconds_week", targetSecondsWeek);
    out.put("invested_seconds_week", investedSecondsWeek);
    out.put("manual_seconds_week", manualSecondsWeek);
    out.put("sessions_count_week", sessionsCountWeek);
    out.put("invested_seconds_total", investedSecondsTotal);
    out.putDate("last_studied_at", lastStudiedAt);
    out.put("mastery_state", masteryState);
    out.put("in_scope_current", inScopeCurrent);
    out.putDate("next_review_due", nextReviewDue);
    out.put("pass_seconds", passSeconds);
    out.put("size_seconds", sizeSeconds);
    out.put("passes_completed", passesCompleted);
    out.put("relearn", relearn);
    out.put("round_blocks", roundBlocks);
    out.put("round_blocks_done", roundBlocksDone);
    out.put("note", note);
    out.put("link_url", linkUrl);
    out.putDate("done_at", doneAt);
    out.put("force_scope", forceScope);
    out.put("is_implicit", isImplicit);
    out.put("is_archived", isArchived);
    // The optional itself is written, not the result of isInProgress(), so a locally derived
    // answer isn't later taken for the server's.
    out.put("in_progress", inProgress);
    out.put("weak", weak);
    out.put("size_factor", sizeFactor);
}

} // namespace kelvra
