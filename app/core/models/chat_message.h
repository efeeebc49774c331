#pragma once
// One message of an AI tutor chat, with the three JSON forms it travels in:
//   storage  toStorageJson / fromHistoryJson: inside a stored conversation (snake-case
//            keys, the host's sub-records nested unchanged); fromHistoryJson also reads
//            the older history form of the preference store;
//   history  toHistoryJson: {"role", "content"} for the chat request;
// and the host's own forms of the sub-records (ai_reply_records.h).
//
// Messages are values. copyWith keeps what it is not given (nothing can be cleared
// through it) and always keeps role, time, pictures and attachments. Pictures live only
// in memory and are never written.

#include "core/models/ai_question_attachment.h"
#include "core/models/ai_reply_records.h"
#include "core/models/study_cycle_plan.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

namespace kelvra {

enum class ChatRole { user, assistant };

struct ChatMessage {
    ChatRole role = ChatRole::user;
    QString content;
    QDateTime timestamp; // local time
    QList<AiProcessStep> steps;
    std::optional<qint64> thinkingMs;
    std::optional<QString> autoLevelLabel;
    bool isProcessing = false;
    std::optional<QString> sessionSummary;
    QList<AiInsightCard> insightCards;
    QList<AiSuggestedRoute> suggestedRoutes;
    std::optional<SimulationDraft> simulationDraft;
    std::optional<SimulationState> simulationState;
    std::optional<StudyCyclePlan> studyCyclePlan;
    std::optional<AiPermissionRequest> permission;
    std::optional<QString> permissionOutcome; // "granted" or "denied"
    QList<QByteArray> images;                 // compressed picture bytes
    QList<AiQuestionAttachment> questionAttachments;

    static constexpr char kPictureNote[] = " imagem(ns) anexada(s) nesta mensagem, visíveis só naquele turno] ";

    [[nodiscard]] Json toStorageJson() const;
    // Raises AiRecordError (or StudyCycleParseError for the plan) when a value has the
    // wrong JSON type.
    [[nodiscard]] static ChatMessage fromHistoryJson(const Json &json);
    [[nodiscard]] Json toHistoryJson() const;

    struct Changes {
        std::optional<QString> autoLevelLabel;
        std::optional<QString> content;
        std::optional<QList<AiInsightCard>> insightCards;
        std::optional<bool> isProcessing;
        std::optional<AiPermissionRequest> permission;
        std::optional<QString> permissionOutcome;
        std::optional<QString> sessionSummary;
        std::optional<SimulationDraft> simulationDraft;
        std::optional<SimulationState> simulationState;
        std::optional<QList<AiProcessStep>> steps;
        std::optional<StudyCyclePlan> studyCyclePlan;
        std::optional<QList<AiSuggestedRoute>> suggestedRoutes;
        std::optional<qint64> thinkingMs;
    };
    [[nodiscard]] ChatMessage copyWith(const Changes &changes = {}) const;

    // The local time as the storage form writes it: milliseconds, no zone.
    [[nodiscard]] static QString timestampText(const QDateTime &time);
};

} // namespace kelvra
