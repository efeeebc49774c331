#pragma once
// A stored conversation of the AI tutor, kept in the box "ai_conversations" under
// "<user id>:<conversation id>" (core/db/ai_conversation_adapter.h writes it, each message
// in its storage form).

#include "core/models/chat_message.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kelvra {

struct AiConversation {
    QString id;
    QString userId;
    QString title;
    QDateTime createdAt;
    QDateTime updatedAt;
    // True only for a conversation moved from the old single history that holds an
    // assistant message with a simulation draft.
    bool hasSimulationDraft = false;
    QList<ChatMessage> messages; // oldest first

    // Keeps what it is not given; every other field is kept.
    [[nodiscard]] AiConversation copyWith(std::optional<QString> newTitle, std::optional<QString> newUserId = {}) const
    {
        AiConversation c = *this;
        if (newTitle)
            c.title = *newTitle;
        if (newUserId)
            c.userId = *newUserId;
        return c;
    }
};

} // namespace kelvra
