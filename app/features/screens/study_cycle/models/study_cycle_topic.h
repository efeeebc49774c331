#pragma once
// A topic of a subject, implicit and archived ones included.

#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "features/screens/study_cycle/models/topic_status.h"
#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyCycleTopic {
    QString id;
    QString name;
    TopicSize size = TopicSize::m;
    TopicPriority priority = TopicPriority::normal;
    int displayOrder = 0;
    int targetSecondsWeek = 0;
    int investedSecondsWeek = 0;
    int manualSecondsWeek = 0; // of investedSecondsWeek, registered without the timer
    int sessionsCountWeek = 0;
    int investedSecondsTotal = 0;
    std::optional<QDateTime> lastStudiedAt;
    QString masteryState = QStringLiteral("novo"); // "novo", "aprendido" or "dominado"
    bool inScopeCurrent = true;
    std::optional<QDateTime> nextReviewDue;
    int passSeconds = 0;
    int sizeSeconds = 7200;
    int passesCompleted = 0;
    bool relearn = false;
    int roundBlocks = 0;
    int roundBlocksDone = 0;
    std::optional<QString> note;
    std::optional<QString> linkUrl;
    std::optional<QDateTime> doneAt; // ticked off (checklist groups)
    bool forceScope = false;
    bool isImplicit = false; // stands for a subject studied without topics
    bool isArchived = false;
    std::optional<bool> inProgress; // the server's verdict, when it gave one
    bool weak = false;
    double sizeFactor = 1.0;

    [[nodiscard]] bool isMastered() const;
    [[nodiscard]] bool isLearned() const;
    // The server's verdict; else not mastered and either relearning or into a first pass.
    [[nodiscard]] bool isInProgress() const;
    [[nodiscard]] bool isBehind() const;
    [[nodiscard]] double progress() const;
    [[nodiscard]] double passProgress() const;
    [[nodiscard]] int remainingMinutes() const;
    [[nodiscard]] TopicStatus status() const;

    [[nodiscard]] static StudyCycleTopic fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleTopic &, const StudyCycleTopic &) = default;
};

} // namespace kelvra
