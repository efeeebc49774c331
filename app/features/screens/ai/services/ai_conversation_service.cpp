/*
 * Stores and reads chat conversations in one local box, where each key joins the user's id and the
 * conversation's id. Listing filters and sorts the records of one user, while the write methods
 * rebuild the same key from the ids they are given. Old histories take a separate path: a JSON
 * array in the settings store becomes one conversation, is saved through upsert, and a flag for
 * that user makes later calls return at once.
 */
#include "features/screens/ai/services/ai_conversation_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

namespace kelvra {

namespace {

// The conversation under key, or none when it is missing or does not read (logged
// without its content).
std::optional<AiConversation> readConversation(const Box &box, const QString &key)
{
    try {
        return box.getRecord<AiConversation>(key);
    } catch (const std::exception &e) {
        qCWarning(lcAiChat) << "⚠️ AI: a stored conversation could not be read and is skipped:" << e.what();
        return std::nullopt;
    }
}

} // namespace

// User "u1" and conversation "17" give "u1:17".
QString AiConversationService::storageKey(const QString &userId, const QString &conversationId)
{
    return userId + QLatin1Char(':') + conversationId;
}

QList<AiConversation> AiConversationService::listConversations(const QString &userId) const
{
    const Box &box = HiveDB::instance().conversations();
    // The colon belongs to the prefix: without it, user "u1" would also match the keys of "u10".
    const QString prefix = userId + QLatin1Char(':');
    QList<AiConversation> out;
    try {
        // One read of the box; a record that does not decode sends it key by key below.
        for (const AiConversation &c : box.records<AiConversation>()) {
            // The records come without their keys here, so the owner is read from the record
            // itself.
            if (c.userId == userId)
                out.push_back(c);
        }
    } catch (const BoxStoreError &) {
        // Starts again from an empty list, so nothing gathered before the error can appear twice.
        out.clear();
        for (const QString &key : box.keys()) {
            if (!key.startsWith(prefix))
                continue;
            auto conversation = readConversation(box, key);
            // The prefix spared decoding other users' records; the owner is still compared, so
            // both paths list by the same rule.
            if (conversation && conversation->userId == userId)
                out.push_back(std::move(*conversation));
        }
    }
    // Conversations with equal updatedAt keep the order in which they were read.
    std::stable_sort(out.begin(), out.end(),
                     [](const AiConversation &a, const AiConversation &b) { return a.updatedAt > b.updatedAt; });
    return out;
}

std::optional<AiConversation> AiConversationService::getConversation(const QString &userId, const QString &conversationId) const
{
    return readConversation(HiveDB::instance().conversations(), storageKey(userId, conversationId));
}

// The key and the stored userId both come from the userId argument, so they agree, which
// listConversations relies on.
QCoro::Task<> AiConversationService::upsert(QString userId, AiConversation conversation)
{
    const QString key = storageKey(userId, conversation.id);
    HiveDB::instance().conversations().putRecord(key, conversation.copyWith(std::nullopt, userId));
    co_return;
}

QCoro::Task<> AiConversationService::remove(QString userId, QString conversationId)
{
    HiveDB::instance().conversations().remove(storageKey(userId, conversationId));
    co_return;
}

// Goes by key and decodes nothing, so records that can no longer be read are deleted too.
QCoro::Task<> AiConversationService::deleteAll(QString userId)
{
    Box &box = HiveDB::instance().conversations();
    const QString prefix = userId + QLatin1Char(':');
    QStringList mine;
    for (const QString &key : box.keys()) {
        if (key.startsWith(prefix))
            mine << key;
    }
    if (!mine.isEmpty())
        box.removeAll(mine);
    co_return;
}

QString AiConversationService::buildTitle(const QString &text)
{
    // The Unicode option makes \s match spaces outside ASCII as well, such as the no-break space.
    // The pattern is compiled once.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString title = QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed();
    if (title.isEmpty())
        return QStringLiteral("Nova conversa");
    if (title.size() <= kTitleLength)
        return title;
    // A title of 41 letters becomes its first 40 and the ellipsis. If the 40th unit is a space, it
    // is dropped and 39 remain before the ellipsis.
    QString cut = title.left(kTitleLength);
    // A cut between the halves of a surrogate pair keeps neither.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + QChar(0x2026);
}

QString AiConversationService::generateId()
{
    qint64 micros = 0;
    // Under a fixed clock the id is repeatable: 5 ms gives "5000".
    if (Clock::isFixed()) {
        micros = Clock::nowMs() * 1000;
    } else {
        micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    return QString::number(micros);
}

QCoro::Task<> AiConversationService::migrateLegacyIfNeeded(QString userId)
{
    SettingsStore &settings = AppStorage::settings();
    const QString flagKey = QString::fromLatin1(kLegacyMigratedPrefix) + userId;
    const QString historyKey = QString::fromLatin1(kLegacyHistoryPrefix) + userId;
    if (settings.getBool(flagKey).value_or(false))
        co_return;
    const auto legacy = settings.getString(historyKey);
    if (!legacy) {
        // Having nothing to move also counts as done, so later calls stop at the first check.
        settings.setBool(flagKey, true);
        co_return;
    }
    std::optional<AiConversation> moved;
    try {
        const auto parsed = parseJson(*legacy);
        if (parsed && parsed->is_array()) {
            QList<ChatMessage> messages;
            for (const Json &element : *parsed) {
                // Elements that are not objects are skipped, but one object that raises while
                // being read gives up the whole history.
                if (element.is_object())
                    messages.push_back(ChatMessage::fromHistoryJson(element));
            }
            // An empty history creates no conversation, yet is still marked as done below.
            if (!messages.isEmpty()) {
                AiConversation c;
                c.id = generateId();
                c.userId = userId;
                c.title = QStringLiteral("Conversa anterior");
                c.createdAt = messages.first().timestamp;
                c.updatedAt = Clock::now().toLocalTime();
                // Only drafts in assistant messages count.
                c.hasSimulationDraft = std::any_of(messages.cbegin(), messages.cend(), [](const ChatMessage &m) {
                    return m.role == ChatRole::assistant && m.simulationDraft.has_value();
                });
                // Moved last, because createdAt and the draft check above still read from
                // messages.
                c.messages = std::move(messages);
                moved = std::move(c);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcAiChat) << "⚠️ AI: the old chat history could not be read and is dropped:" << e.what();
        moved.reset();
    }
    if (moved) {
        try {
            co_await upsert(userId, std::move(*moved));
        } catch (const std::exception &e) {
            qCWarning(lcAiChat) << "⚠️ AI: the old chat history could not be saved:" << e.what();
        }
    }
    // The flag is set before the old text is removed, so a stop between the two cannot move the
    // history a second time.
    settings.setBool(flagKey, true);
    settings.remove(historyKey);
}

} // namespace kelvra
