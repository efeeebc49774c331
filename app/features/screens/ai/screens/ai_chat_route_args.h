#pragma once
// What the "/ai-chat" route hands the chat page from its extra: a map's "initialMessage"
// (text), "conversationId" (text) and "questionAttachment" (an object read as an
// attachment); every other key is ignored, and an extra that is not a map gives nothing.

#include "core/models/ai_question_attachment.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvra {

struct AiChatRouteArgs {
    std::optional<QString> initialMessage{};
    std::optional<QString> conversationId{};
    std::optional<AiQuestionAttachment> questionAttachment{};

    [[nodiscard]] static AiChatRouteArgs fromExtra(const QVariant &extra);
};

} // namespace kelvra
