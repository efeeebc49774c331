/*
 * Answers profile showcases by lower-cased username and sends the signed-in user's medal and goal
 * changes. load looks in memory, then on disk, then goes through fetch and request to the backend;
 * for a stale copy, revalidate runs the same fetch in the background. Copies enter memory through
 * remember, whose storage order decides which one is evicted. A successful write drops the user's
 * own copies before it raises ProfilePageService's revision. request compares the generation
 * number from before its await with the current one, so that clear can cut off replies still on
 * their way.
 */
#include "features/user/profile/services/profile_showcase_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/clock.h"
#include "platform/backend_client/backend_error.h"

#include <QDebug>

namespace kelvra {

ProfileShowcaseService &ProfileShowcaseService::instance()
{
    static ProfileShowcaseService service;
    return service;
}

// Lower-cased like the entry keys, so the two compare directly. The empty answer must be ruled out
// before any comparison, since it would match an empty username.
QString ProfileShowcaseService::ownKey()
{
    const std::optional<UserProfile> &held = UserProfileService::instance().cachedProfile();
    return held ? held->username.toLower() : QString();
}

// The pointer leads into m_entries, so it is good only until remember, dropEntry or clear changes
// the list.
const ProfileShowcaseService::Entry *ProfileShowcaseService::entryOf(const QString &key) const
{
    for (const Entry &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

void ProfileShowcaseService::dropEntry(const QString &key)
{
    m_entries.removeIf([&key](const Entry &e) { return e.key == key; });
}

void ProfileShowcaseService::remember(const QString &key, const ProfileShowcase &showcase, const QDateTime &at)
{
    // Dropping first keeps one entry per key and moves a stored key to the end, so the front is
    // the copy stored longest ago.
    dropEntry(key);
    m_entries.append(Entry{key, showcase, at});
    const QString own = ownKey();
    while (m_entries.size() > kMemoryEntries) {
        qsizetype victim = 0;
        // Steps past the user's own entry to the oldest other one. With A (own) to F held, storing
        // G makes seven entries: index 0 is passed over and B goes. With no own key, index 0 goes.
        while (victim < m_entries.size() && !own.isEmpty() && m_entries[victim].key == own)
            ++victim;
        if (victim >= m_entries.size())
            break;
        m_entries.removeAt(victim);
    }
}

std::optional<ProfileShowcase> ProfileShowcaseService::peek(const QString &username) const
{
    const Entry *e = entryOf(username.toLower());
    return e ? std::optional<ProfileShowcase>(e->showcase) : std::nullopt;
}

std::optional<QDateTime> ProfileShowcaseService::heldAt(const QString &username) const
{
    const Entry *e = entryOf(username.toLower());
    return e ? std::optional<QDateTime>(e->fetchedAt) : std::nullopt;
}

QCoro::Task<std::optional<ProfileShowcase>> ProfileShowcaseService::load(QString username, bool force, Revalidated onRevalidated)
{
    const QString key = username.toLower();
    // Without the empty check, an empty username would get the owner's policy whenever no profile
    // is held.
    const CachePolicy policy = !key.isEmpty() && key == ownKey() ? kOwnPolicy : kOtherPolicy;
    if (!force) {
        if (const Entry *e = entryOf(key)) {
            const CacheFreshness freshness = policy.evaluate(e->fetchedAt);
            if (freshness != CacheFreshness::expired) {
                // Copied out before the refresh starts, because the refresh can replace the entry
                // and leave e dangling.
                std::optional<ProfileShowcase> held = e->showcase;
                if (freshness == CacheFreshness::stale)
                    revalidate(key, onRevalidated);
                co_return held;
            }
        }
        if (auto payload = ProfileCacheService::instance().read(ProfileCacheService::kShowcase, key, policy)) {
            std::optional<ProfileShowcase> fromDisk;
            try {
                fromDisk = ProfileShowcase::fromJson(payload->data);
            } catch (const std::exception &) {
                fromDisk.reset(); // passed over: the request below replaces it
            }
            if (fromDisk) {
                // Kept under the time of the disk copy, not the present one; otherwise an old copy
                // would count as fresh again in memory.
                remember(key, *fromDisk, payload->cachedAt);
                if (payload->freshness == CacheFreshness::stale)
                    revalidate(key, onRevalidated);
                co_return fromDisk;
            }
        }
    }
    // Reached when forced, or when neither cache had a usable copy. Even a forced load goes
    // through fetch, so it joins a request already running for the same key.
    co_return co_await fetch(key);
}

QCoro::Task<std::optional<ProfileShowcase>> ProfileShowcaseService::fetch(QString key)
{
    return m_flights.run(key, [this, key] { return request(key); });
}

QCoro::Task<std::optional<ProfileShowcase>> ProfileShowcaseService::request(QString key)
{
    // Read before the await, because clear may run while the request is suspended.
    const quint64 generation = m_generation;
    try {
        const Json params{{"p_username", key}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_profile_showcase"), params);
        // A reply that is no object, or that fromJson answers with none, gives the caller none;
        // only an exception leads to the held copy at the end.
        if (!reply.is_object())
            co_return std::nullopt;
        std::optional<ProfileShowcase> showcase = ProfileShowcase::fromJson(reply);
        if (!showcase)
            co_return std::nullopt;
        if (generation == m_generation) {
            remember(key, *showcase, Clock::now());
            // The reply's own isOwner decides how the disk copy is written, not a comparison with
            // ownKey.
            if (showcase->isOwner)
                ProfileCacheService::instance().write(ProfileCacheService::kShowcase, key, reply);
            else
                ProfileCacheService::instance().writeOtherProfile(key, reply);
        }
        co_return showcase;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: showcase not loaded:" << e.what();
    }
    // After a failure the memory copy is answered whatever its age, since peek applies no policy.
    co_return peek(key);
}

void ProfileShowcaseService::revalidate(const QString &key, Revalidated onRevalidated)
{
    // The lambda captures nothing and takes all it needs as parameters: the coroutine can outlive
    // this call, while captures would die with the closure.
    auto run = [](ProfileShowcaseService *self, QString k, Revalidated callback) -> QCoro::Task<> {
        const std::optional<ProfileShowcase> fresh = co_await self->fetch(k);
        if (fresh && callback)
            callback(*fresh);
    };
    fireAndForget(run(this, key, std::move(onRevalidated)), "showcase revalidation");
}

void ProfileShowcaseService::patch(const QString &username, const ProfileShowcase &showcase)
{
    const QString key = username.toLower();
    const Entry *e = entryOf(key);
    // The time is taken before remember drops the entry e points to. Keeping it lets the patched
    // copy go stale when the original would have. The disk copy, which lacks the patch, is then
    // removed.
    const QDateTime at = e ? e->fetchedAt : Clock::now();
    remember(key, showcase, at);
    ProfileCacheService::instance().invalidateUser(key);
}

void ProfileShowcaseService::invalidate(const QString &username)
{
    const QString key = username.toLower();
    dropEntry(key);
    ProfileCacheService::instance().invalidateUser(key);
}

void ProfileShowcaseService::invalidateOwn()
{
    const QString own = ownKey();
    if (!own.isEmpty())
        invalidate(own);
}

void ProfileShowcaseService::clear()
{
    m_entries.clear();
    // Forgetting the flights makes the next load start a request of its own instead of joining one
    // begun before the clear.
    m_flights.forgetAll();
    ++m_generation;
}

QCoro::Task<std::optional<QString>> ProfileShowcaseService::write(QString procedure, Json params)
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(procedure, std::move(params));
        if (!reply.is_object())
            co_return QStringLiteral("network_error");
        if (reply.contains("success") && reply["success"].is_boolean() && reply["success"].get<bool>()) {
            // The order matters: pages reload on the revision change, and would find the old
            // showcase if it were still held.
            invalidateOwn();
            ProfilePageService::instance().bumpRevision();
            co_return std::nullopt;
        }
        co_return optString(reply, "error").value_or(QStringLiteral("unknown"));
    } catch (const backend_client::BackendError &e) {
        // Backend errors that are not network errors end here; network errors and all other
        // standard exceptions fall through to the last line.
        if (!e.isNetworkError())
            co_return QStringLiteral("error");
    } catch (const std::exception &) {
    }
    co_return QStringLiteral("network_error");
}

QCoro::Task<std::optional<QString>> ProfileShowcaseService::saveMedal(QString olympiadId, QString resultKey, int year)
{
    Json params{{"p_olympiad_id", olympiadId}, {"p_year", year}, {"p_result", resultKey}};
    // write takes its arguments by value, so its task can be returned without awaiting it here.
    return write(QStringLiteral("save_olympic_result"), std::move(params));
}

QCoro::Task<std::optional<QString>> ProfileShowcaseService::deleteMedal(QString medalId)
{
    Json params{{"p_id", medalId}};
    return write(QStringLiteral("delete_olympic_result"), std::move(params));
}

QCoro::Task<std::optional<QString>> ProfileShowcaseService::saveGoal(Json goal)
{
    Json params{{"p_goal", std::move(goal)}};
    return write(QStringLiteral("save_profile_goal"), std::move(params));
}

QCoro::Task<std::optional<QString>> ProfileShowcaseService::deleteGoal(QString goalId)
{
    Json params{{"p_id", goalId}};
    return write(QStringLiteral("delete_profile_goal"), std::move(params));
}

} // namespace kelvra
