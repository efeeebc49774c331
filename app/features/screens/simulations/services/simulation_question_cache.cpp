/*
 * Holds each room's questions, expiry and meta in three hashes, backed by three settings keys,
 * with one expiry governing both layers. set fills memory, then storage, then sweeps other rooms;
 * get and getMeta try memory first and copy what they find in storage back into it. A room may be
 * only partly in memory, because getMeta loads the expiry and the meta without the questions, so
 * readers check for their own part as well as for the expiry.
 */
#include "features/screens/simulations/services/simulation_question_cache.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {

// The next account on this run must not open the previous one's rooms from memory.
const bool kSimulationQuestionWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::simulationQuestions, "SimulationQuestionCache", []() -> QCoro::Task<> {
        SimulationQuestionCache::instance().clearMemory();
        co_return;
    });

QString questionCacheKey(const char *prefix, const QString &roomId)
{
    return QLatin1String(prefix) + roomId;
}

} // namespace

SimulationQuestionCache::Facts SimulationQuestionCache::Facts::of(const RoomQuestionsData &reply)
{
    Facts facts;
    facts.clockSkew = std::chrono::duration_cast<std::chrono::milliseconds>(reply.clockSkew());
    facts.code = reply.code;
    facts.durationSeconds = reply.durationSeconds;
    facts.maxMembers = reply.maxMembers;
    facts.showProgress = reply.showProgress;
    facts.startedAt = reply.startedAt;
    facts.title = reply.title;
    return facts;
}

SimulationQuestionCache &SimulationQuestionCache::instance()
{
    static SimulationQuestionCache cache;
    return cache;
}

void SimulationQuestionCache::set(const QString &roomId, const QList<SimulationQuestion> &questions, const Facts &facts)
{
    // Counted from the moment of writing, not from startedAt: an exam of 3600 seconds is kept for
    // 3600 + 600 = 4200 seconds, or 70 minutes.
    const QDateTime expiry = Clock::now().addSecs(facts.durationSeconds + kKeptBeyondExam.count());
    SimulationQuestionCacheMeta meta;
    meta.durationSeconds = facts.durationSeconds;
    meta.startedAt = facts.startedAt;
    meta.clockSkew = facts.clockSkew;
    meta.title = facts.title;
    meta.code = facts.code;
    meta.maxMembers = facts.maxMembers;
    meta.showProgress = facts.showProgress;
    // Must run before the insert below overwrites the held meta. Only title and code are carried
    // over; an absent startedAt, maxMembers or showProgress replaces the earlier value.
    if (const auto held = m_memMeta.constFind(roomId); held != m_memMeta.constEnd()) {
        if (!meta.title)
            meta.title = held->title;
        if (!meta.code)
            meta.code = held->code;
    }
    m_memCache.insert(roomId, questions);
    m_memExpiry.insert(roomId, expiry);
    m_memMeta.insert(roomId, meta);

    Json list = Json::array();
    for (const SimulationQuestion &q : questions)
        list.push_back(q.toJson());
    SettingsStore &settings = AppStorage::settings();
    settings.setString(questionCacheKey(kQuestionsPrefix, roomId), toJsonText(list));
    settings.setInt(questionCacheKey(kExpiryPrefix, roomId), expiry.toMSecsSinceEpoch());
    settings.setString(questionCacheKey(kMetaPrefix, roomId), toJsonText(meta.toJson()));
    dropExpiredExcept(roomId);
}

std::optional<QList<SimulationQuestion>> SimulationQuestionCache::get(const QString &roomId)
{
    // The live expiry alone does not prove the questions are loaded, as getMeta may have put it
    // there; without the second test value() would answer an empty list.
    if (liveInMemory(roomId) && m_memCache.contains(roomId))
        return m_memCache.value(roomId);
    try {
        const auto expiry = storedExpiry(roomId);
        if (!expiry)
            return std::nullopt;
        const SettingsStore &settings = AppStorage::settings();
        const auto text = settings.getString(questionCacheKey(kQuestionsPrefix, roomId));
        if (!text)
            return std::nullopt;
        const auto decoded = parseJson(text->toUtf8());
        if (!decoded || !decoded->is_array())
            return std::nullopt;
        QList<SimulationQuestion> questions;
        questions.reserve(qsizetype(decoded->size()));
        for (const Json &item : *decoded) {
            // One malformed item rejects the whole list, so an exam never opens with questions
            // missing. Memory is filled only after the loop, so nothing partial stays behind.
            if (!item.is_object())
                return std::nullopt;
            questions.append(SimulationQuestion::fromJson(item));
        }
        m_memCache.insert(roomId, questions);
        // The stored expiry is carried over unchanged, so reading a room does not prolong its
        // life.
        m_memExpiry.insert(roomId, *expiry);
        // Unreadable meta does not spoil the questions: they are still returned, and the memory
        // meta is left as it was.
        if (auto meta = decodeMeta(settings.getString(questionCacheKey(kMetaPrefix, roomId))))
            m_memMeta.insert(roomId, *meta);
        return questions;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<SimulationQuestionCacheMeta> SimulationQuestionCache::getMeta(const QString &roomId)
{
    if (liveInMemory(roomId) && m_memMeta.contains(roomId))
        return m_memMeta.value(roomId);
    const auto expiry = storedExpiry(roomId);
    if (!expiry)
        return std::nullopt;
    auto meta = decodeMeta(AppStorage::settings().getString(questionCacheKey(kMetaPrefix, roomId)));
    if (!meta)
        return std::nullopt;
    m_memExpiry.insert(roomId, *expiry);
    m_memMeta.insert(roomId, *meta);
    return meta;
}

void SimulationQuestionCache::evict(const QString &roomId)
{
    m_memCache.remove(roomId);
    m_memExpiry.remove(roomId);
    m_memMeta.remove(roomId);
    SettingsStore &settings = AppStorage::settings();
    for (const char *prefix : {kQuestionsPrefix, kExpiryPrefix, kMetaPrefix})
        settings.remove(questionCacheKey(prefix, roomId));
}

std::optional<SimulationQuestionCacheMeta> SimulationQuestionCache::decodeMeta(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto decoded = parseJson(text->toUtf8());
    if (!decoded || !decoded->is_object())
        return std::nullopt;
    try {
        return SimulationQuestionCacheMeta::fromJson(*decoded);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void SimulationQuestionCache::clearMemory()
{
    m_memCache.clear();
    m_memExpiry.clear();
    m_memMeta.clear();
}

void SimulationQuestionCache::dropExpiredExcept(const QString &roomId)
{
    const qint64 now = Clock::nowMs();
    const QString expiryPrefix = QLatin1String(kExpiryPrefix);
    SettingsStore &settings = AppStorage::settings();
    for (const QString &key : settings.keys()) {
        if (!key.startsWith(expiryPrefix))
            continue;
        const QString other = key.mid(expiryPrefix.size());
        const auto expiry = settings.getInt(key);
        // An expiry that is absent or equal to now counts as expired, the same boundary
        // storedExpiry uses. The room just written is skipped whatever its expiry, so a set never
        // removes its own entry.
        if (other == roomId || (expiry && now < *expiry))
            continue;
        evict(other);
    }
}

bool SimulationQuestionCache::liveInMemory(const QString &roomId) const
{
    const auto it = m_memExpiry.constFind(roomId);
    return it != m_memExpiry.constEnd() && Clock::now() < *it;
}

std::optional<QDateTime> SimulationQuestionCache::storedExpiry(const QString &roomId) const
{
    const auto ms = AppStorage::settings().getInt(questionCacheKey(kExpiryPrefix, roomId));
    if (!ms || Clock::nowMs() >= *ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

} // namespace kelvra
