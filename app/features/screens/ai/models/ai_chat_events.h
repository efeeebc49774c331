#pragma once
// What a chat turn's stream gives, one event at a time in arrival order; the final reply
// of a turn; the result of creating a simulation; and the error the AI service raises.

#include "core/models/chat_message.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <variant>

namespace kelvra {

struct AiChatResponse {
    QString reply;
    std::optional<QString> sessionSummary;
    QList<AiInsightCard> insightCards;
    QList<AiSuggestedRoute> suggestedRoutes;
    std::optional<SimulationDraft> simulationDraft;
    std::optional<SimulationState> simulationState;
    std::optional<StudyCyclePlan> studyCyclePlan;
    std::optional<QString> title;
    std::optional<AiPermissionRequest> permission;
    std::optional<QString> quality; // the level id the host used

    // The host's camel-case keys; raises AiRecordError (or StudyCycleParseError) for a
    // value of the wrong type.
    [[nodiscard]] static AiChatResponse fromJson(const Json &json);
};

struct AiChatStatusEvent {
    AiProcessStep step;
};
struct AiChatDeltaEvent {
    QString text;
};
struct AiChatTitleEvent {
    QString title; // never blank
};
struct AiChatResetEvent {};
struct AiChatCompleteEvent {
    AiChatResponse response;
};
struct AiChatErrorEvent {
    QString error; // shown to the student
};
struct AiLevelRequiredEvent {
    int requiredLevel = 5;
};

using AiChatStreamEvent = std::variant<AiChatStatusEvent, AiChatDeltaEvent, AiChatTitleEvent, AiChatResetEvent,
                                       AiChatCompleteEvent, AiChatErrorEvent, AiLevelRequiredEvent>;

struct SimulationCreateResult {
    QString id;
};

// A failure with one text for the student; status is the host's HTTP status when it
// answered with one (0 otherwise).
class AiChatException : public std::runtime_error {
public:
    explicit AiChatException(const QString &message, int status = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_status(status)
    {
    }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int status() const { return m_status; }

private:
    QString m_message;
    int m_status = 0;
};

} // namespace kelvra
