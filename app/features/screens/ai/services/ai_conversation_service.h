#pragma once
// The AI conversations of every user of this machine, in the box "ai_conversations"
// under "<user id>:<conversation id>". Holds no state; every operation takes the signed-in
// user's id. A stored record that cannot be read is left on disk, logged without its
// content, skipped by the list and read as none: one damaged conversation never hides
// the others. Write errors of the box store reach the caller.

#include "core/models/ai_conversation.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

class AiConversationService {
public:
    static constexpr char kLegacyHistoryPrefix[] = "ai_history_";
    static constexpr char kLegacyMigratedPrefix[] = "ai_history_migrated_v1_";
    static constexpr int kTitleLength = 40;

    // The user's conversations, latest updatedAt first.
    [[nodiscard]] QList<AiConversation> listConversations(const QString &userId) const;
    [[nodiscard]] std::optional<AiConversation> getConversation(const QString &userId, const QString &conversationId) const;
    // Stores it as the user's (its userId replaced), replacing what was under its id.
    QCoro::Task<> upsert(QString userId, AiConversation conversation);
    QCoro::Task<> remove(QString userId, QString conversationId);
    // Every key of the user, in one box operation.
    QCoro::Task<> deleteAll(QString userId);

    // White space runs made one space and the ends trimmed; "Nova conversa" when empty;
    // past 40 UTF-16 units the first 40, trailing white space removed, then "…".
    [[nodiscard]] static QString buildTitle(const QString &text);
    // The current time in microseconds since the epoch, in decimal digits.
    [[nodiscard]] static QString generateId();
    // The one-time move of the history older versions kept in the settings store.
    QCoro::Task<> migrateLegacyIfNeeded(QString userId);

    [[nodiscard]] static QString storageKey(const QString &userId, const QString &conversationId);
};

} // namespace kelvra
