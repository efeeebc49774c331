/*
 * Keeps one quality level id for the current account in a process-wide store backed by the app
 * settings. load and save build their key from the user id at the moment of the call, and
 * m_readKey records which key m_value answers for. A reset registered at static initialisation
 * clears both on sign-out. resolve holds no state and turns stored ids into a level that exists.
 */
#include "features/screens/ai/services/ai_quality_store.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"

namespace kelvra {

namespace {
const bool kAiQualityResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::aiChatConfig, "AiQualityStore", [](QString) -> QCoro::Task<> {
        AiQualityStore::instance().forget();
        co_return;
    });
} // namespace

AiQualityStore &AiQualityStore::instance()
{
    static AiQualityStore store;
    return store;
}

QString AiQualityStore::storageKey()
{
    const QString uid = SupabaseBackend::currentUserId();
    return uid.isEmpty() ? QString::fromLatin1(kKey) : QString::fromLatin1(kKey) + QLatin1Char('_') + uid;
}

void AiQualityStore::forget()
{
    m_value.reset();
    m_readKey.reset();
}

QCoro::Task<std::optional<QString>> AiQualityStore::load()
{
    const QString key = storageKey();
    // m_readKey, not m_value, tells whether a read happened: an empty m_value under a matching key
    // is a remembered none, and a failed read is held the same way.
    if (m_readKey == key) {
        std::optional<QString> held = m_value;
        co_return held;
    }
    std::optional<QString> value;
    try {
        value = AppStorage::settings().getString(key);
    } catch (const std::exception &) {
        value.reset();
    }
    m_value = value;
    m_readKey = key;
    co_return value;
}

QCoro::Task<> AiQualityStore::save(QString levelId)
{
    const QString key = storageKey();
    m_value = levelId;
    m_readKey = key;
    try {
        AppStorage::settings().setString(key, levelId);
    } catch (const std::exception &) {
        // The choice stays in memory for this run.
    }
    co_return;
}

std::optional<AiQualityLevel> AiQualityStore::resolve(const QList<AiQualityLevel> &levels, const std::optional<QString> &chosen,
                                                      const std::optional<QString> &defaultId)
{
    if (levels.isEmpty())
        return std::nullopt;
    // An id that is set but absent from levels is passed over: with levels a and b, chosen x and
    // default b, the result is b.
    for (const std::optional<QString> &wanted : {chosen, defaultId}) {
        if (!wanted)
            continue;
        for (const AiQualityLevel &level : levels) {
            if (level.id == *wanted)
                return level;
        }
    }
    return levels.first();
}

} // namespace kelvra
