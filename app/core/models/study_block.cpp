/*
 * Turns one block's JSON into a StudyBlock and derives display values from its stored seconds.
 * fromJson reads the keys through the cycle_json helpers and maps the wire names of intent, status
 * and check-in reason to enums. The getters compute from the record's own fields and change
 * nothing, so they can be called in any order. The name tables are indexed by enum value, which
 * ties their order to the enum declarations.
 */
#include "core/models/study_block.h"

#include "core/models/cycle_json.h"
#include "core/models/parse_hex_color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace {

struct BlockIntentRow {
    const char *wire;
    const char *label; // UTF-8
};

// Row order must follow BlockIntent: a row's position is cast to the enum when parsing, and the
// enum indexes the rows when writing.
constexpr std::array<BlockIntentRow, 6> kBlockIntents{{{"teoria", "Estudar teoria"},
                                                       {"questoes", "Resolver questões"},
                                                       {"revisao", "Revisar"},
                                                       {"correcao", "Corrigir erros"},
                                                       {"resumo", "Fazer resumo"},
                                                       {"simulado", "Simulado"}}};

// Same order as CheckinReason, since the position found is cast to it: "slow" at index 1 becomes
// CheckinReason::slow.
constexpr std::array<const char *, 4> kCheckinReasons{"topic_end", "slow", "fast", "review"};

// Unlike an intent, an unrecognised reason has no default and gives none.
std::optional<CheckinReason> checkinReasonFromWire(const std::optional<QString> &wire)
{
    if (!wire)
        return std::nullopt;
    for (std::size_t i = 0; i < kCheckinReasons.size(); ++i)
        if (*wire == QLatin1String(kCheckinReasons[i]))
            return static_cast<CheckinReason>(i);
    return std::nullopt;
}

} // namespace

int roundedMinutes(qint64 seconds)
{
    // Dividing as double keeps the half minute for lround: 90 s is 1.5 and gives 2, 89 s gives 1.
    return int(std::lround(double(seconds) / 60.0));
}

BlockIntent blockIntentParse(const std::optional<QString> &wire)
{
    if (wire)
        for (std::size_t i = 0; i < kBlockIntents.size(); ++i)
            if (*wire == QLatin1String(kBlockIntents[i].wire))
                return static_cast<BlockIntent>(i);
    return BlockIntent::teoria;
}

QString blockIntentWire(BlockIntent intent)
{
    // at() throws for a value outside the table instead of reading past it.
    return QLatin1String(kBlockIntents.at(std::size_t(intent)).wire);
}

QString blockIntentLabel(BlockIntent intent)
{
    return QString::fromUtf8(kBlockIntents.at(std::size_t(intent)).label);
}

double StudyBlock::progress() const
{
    // Keeps a zero or negative plan out of the division below.
    if (plannedSeconds < 1)
        return 0.0;
    // Time beyond the plan stops at 1: 4000 s of 3000 gives 1.0.
    return std::clamp(double(actualSeconds) / double(plannedSeconds), 0.0, 1.0);
}

int StudyBlock::plannedMinutes() const
{
    return roundedMinutes(plannedSeconds);
}

int StudyBlock::actualMinutes() const
{
    return roundedMinutes(actualSeconds);
}

int StudyBlock::remainingMinutes() const
{
    // Widened first so that the subtraction cannot overflow int.
    const auto outstanding = qint64(plannedSeconds) - qint64(actualSeconds);
    const auto minutes = qint64(std::ceil(double(outstanding) / 60.0));
    // With 3000 s planned and 2950 done, 50 s round up to 1 minute and are raised to 5. The upper
    // bound is itself at least 5 because clamp needs low <= high: a 120 s plan is only 2 minutes.
    return int(std::clamp<qint64>(minutes, 5, std::max(5, plannedMinutes())));
}

bool StudyBlock::hasPartialProgress() const
{
    return status == BlockStatus::pending && actualSeconds > 0;
}

bool StudyBlock::isReview() const
{
    return kind == QLatin1String("review");
}

bool StudyBlock::doneWithTimer() const
{
    // The 60 % test in whole numbers, widened against overflow: a 3000 s plan needs 1800 s, as
    // 18000 >= 18000.
    return status == BlockStatus::done && qint64(timerSeconds) * 10 >= qint64(plannedSeconds) * 6;
}

QString StudyBlock::path() const
{
    return topicImplicit ? subjectName : QString(subjectName + QStringLiteral(" › ") + topicName);
}

ui::Rgba StudyBlock::color() const
{
    return parseHexColor(groupColor);
}

StudyBlock StudyBlock::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyBlock b;
    const auto id = optionalText(o, "id");
    b.id = id ? *id : requiredId(o, "block_id");
    b.displayOrder = integer(o, "display_order", 0);
    b.kind = text(o, "kind", QStringLiteral("study"));
    b.intent = blockIntentParse(optionalText(o, "intent"));
    // A blank note leaves the field empty, so callers need only test for presence.
    if (const auto note = optionalText(o, "note"); note && !note->trimmed().isEmpty())
        b.note = note->trimmed();
    const QString status = text(o, "status");
    // Any status other than these two exact names counts as pending.
    b.status = status == QLatin1String("done")      ? BlockStatus::done
        : status == QLatin1String("skipped")        ? BlockStatus::skipped
                                                    : BlockStatus::pending;
    // The fallback repeats the member's initial value, 50 minutes; change both together.
    b.plannedSeconds = integer(o, "planned_seconds", 3000);
    b.actualSeconds = integer(o, "actual_seconds", 0);
    b.skipCount = integer(o, "skip_count", 0);
    b.completedAt = date(o, "completed_at");
    b.undoable = flag(o, "undoable");
    b.checkinPending = flag(o, "checkin_pending");
    b.checkinReason = checkinReasonFromWire(optionalText(o, "checkin_reason"));
    b.timerSeconds = integer(o, "timer_seconds", 0);
    b.isCommitment = flag(o, "is_commitment");
    b.topicImplicit = flag(o, "topic_implicit");
    b.topicId = text(o, "topic_id");
    b.topicName = text(o, "topic_name");
    b.subjectId = text(o, "subject_id");
    b.subjectName = text(o, "subject_name");
    b.groupId = text(o, "group_id");
    b.groupLabel = text(o, "group_label");
    b.groupColor = text(o, "group_color", QStringLiteral("#8B45A3"));
    // Sent with every block, not kept; still texts.
    checkText(o, "origin");
    checkText(o, "group_icon");
    return b;
}

} // namespace kelvra
