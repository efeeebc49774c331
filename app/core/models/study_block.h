#pragma once
// One block of the round, as the round list, each agenda item and each of today's done
// blocks carry it. The client never computes blocks: the numbers are the server's, and the
// getters only combine them.

#include "platform/json/json.h"
#include "platform/ui/tokens.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

// What a block is for; the wire name is the member's name.
enum class BlockIntent { teoria, questoes, revisao, correcao, resumo, simulado };
enum class BlockStatus { pending, done, skipped };
enum class CheckinReason { topicEnd, slow, fast, review };

// The member whose wire name is exactly the text; teoria for anything else, none included.
[[nodiscard]] BlockIntent blockIntentParse(const std::optional<QString> &wire);
[[nodiscard]] QString blockIntentWire(BlockIntent intent);
[[nodiscard]] QString blockIntentLabel(BlockIntent intent); // «Resolver questões»

struct StudyBlock {
    QString id;
    int displayOrder = 0;
    QString kind = QStringLiteral("study"); // "study" or "review"
    BlockIntent intent = BlockIntent::teoria;
    std::optional<QString> note; // trimmed, none when blank
    BlockStatus status = BlockStatus::pending;
    int plannedSeconds = 3000;
    int actualSeconds = 0;
    int skipCount = 0;
    std::optional<QDateTime> completedAt;
    bool undoable = false;
    bool checkinPending = false;
    std::optional<CheckinReason> checkinReason;
    int timerSeconds = 0; // of actualSeconds, measured by the focus timer
    bool isCommitment = false;
    bool topicImplicit = false;
    QString topicId;
    QString topicName;
    QString subjectId;
    QString subjectName;
    QString groupId;
    QString groupLabel;
    QString groupColor = QStringLiteral("#8B45A3");

    // 0..1 of the plan; 0 without a plan.
    [[nodiscard]] double progress() const;
    [[nodiscard]] int plannedMinutes() const;
    [[nodiscard]] int actualMinutes() const;
    // The outstanding minutes, rounded up, within 5 .. max(5, plannedMinutes).
    [[nodiscard]] int remainingMinutes() const;
    [[nodiscard]] bool hasPartialProgress() const;
    [[nodiscard]] bool isReview() const;
    // Done with at least 60 % of the planned time measured by the timer.
    [[nodiscard]] bool doneWithTimer() const;
    // «Subject › Topic», or the subject alone for its implicit topic.
    [[nodiscard]] QString path() const;
    [[nodiscard]] ui::Rgba color() const;

    // The id is "id", else (missing or null) "block_id"; raises StudyCycleParseError when
    // neither is text, or when a text key holds another type.
    [[nodiscard]] static StudyBlock fromJson(const Json &object);
    friend bool operator==(const StudyBlock &, const StudyBlock &) = default;
};

// n / 60 rounded to the nearest whole number, halves away from zero.
[[nodiscard]] int roundedMinutes(qint64 seconds);

} // namespace kelvra
