#pragma once
// A stored conversation of the AI tutor, kept in the box "ai_conversations".

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <vector>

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
    // The messages, oldest first, each in its storage form (a JSON object with text
    // keys, the form ChatMessage.toStorageJson writes and ChatMessage.fromHistoryJson
    // reads).
    std::vector<Json> messages;
};

} // namespace kelvra
