/*
 * Serves the profile from the nearest usable copy and routes each fetched row through adopt, which
 * compares it with the held one, stores it, runs the hooks and emits changed(). Local edits go
 * around adopt: they change m_profile in place and decide for themselves what to store and whom to
 * tell. m_profile is the state everything shares, and since coroutines suspend on requests, code
 * that resumes checks again whose session it is before touching it.
 */
#include "core/user/services/user_profile_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/avatar/avatar_cache_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>

using kelvra::backend_client::QueryResult;

namespace kelvra {

namespace {
// The initializer runs for its side effect, registering the sign-out step during static
// initialization. The step clears by the uid it is handed, so it does not need to ask which
// session is current.
const bool kUserProfileServiceResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::profile, "UserProfileService", [](QString uid) -> QCoro::Task<> {
        UserProfileService::instance().clearCacheFor(uid);
        co_return;
    });
} // namespace

UserProfileService &UserProfileService::instance()
{
    static UserProfileService service;
    return service;
}

QString UserProfileService::currentUserId()
{
    return SupabaseBackend::currentUserId();
}

QCoro::Task<std::optional<UserProfile>> UserProfileService::getProfile(bool forceRefresh)
{
    if (!forceRefresh) {
        // A valid copy is returned without waiting. If it is valid but no longer fresh, a refetch
        // starts beside it: this caller gets the older figures and listeners hear of newer ones
        // through changed().
        if (m_profile && m_profile->isCacheValid()) {
            if (!m_profile->isFresh())
                fireAndForget(revalidate(), "profile revalidation");
            std::optional<UserProfile> copy = m_profile;
            co_return copy;
        }
        const QString uid = currentUserId();
        if (auto disk = loadDiskCopy(uid); disk && disk->isCacheValid()) {
            // Set directly, not through adopt, so loading from the store runs no hook and emits
            // nothing. It must be held before the revalidation starts: it becomes the "before"
            // that adopt compares the fetched row with, which is how a level gained between two
            // runs is noticed.
            m_profile = disk;
            // A copy from before this start is read again however young it is: XP moved
            // by the server since (or by a write this process did not live to read back)
            // must not sit in the header until the copy ages.
            fireAndForget(revalidate(), "profile revalidation");
            co_return disk;
        }
    }
    // Reached on a forced refresh or when neither copy is valid. The caller now waits for the
    // backend.
    co_return co_await fetch();
}

QCoro::Task<> UserProfileService::revalidate()
{
    // The key is a constant, so a stale read and an app resume that overlap fall into the same
    // run.
    const QString key = QStringLiteral("profile");
    SingleFlight<void>::Factory start = [this] { return refetch(); };
    co_await m_revalidation.run(key, start);
}

// Drops the returned profile, because the single flight carries no value; what was fetched reaches
// readers through adopt.
QCoro::Task<> UserProfileService::refetch()
{
    (void)co_await fetch();
}

QCoro::Task<> UserProfileService::onAppResumed()
{
    if (currentUserId().isEmpty())
        co_return;
    co_await revalidate();
}

// Gives none when signed out, when the user has no row, or when the account changed meanwhile; a
// failed request gives the stored copy instead. Only a parsed row of the current account reaches
// adopt.
QCoro::Task<std::optional<UserProfile>> UserProfileService::fetch()
{
    const QString uid = currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
        query.select(QStringLiteral("*, avatar_config")).eq(QStringLiteral("user_id"), uid).maybeSingle();
        const QueryResult result = co_await query.execute();
        if (result.data.is_null())
            co_return std::nullopt;
        Json row = result.data;
        // The read time is added to the row before parsing, so fromJson takes it along with the
        // columns and the profile carries the moment it was fetched.
        row["_cached_at"] = Clock::now().toLocalTime().toString(Qt::ISODateWithMs);
        auto fresh = UserProfile::fromJson(row);
        // Thrown inside the try on purpose of the flow below: a row that does not parse ends like
        // a failed request, with a warning and the stored copy.
        if (!fresh)
            throw std::runtime_error("the profile row has a field of the wrong type");
        if (uid != currentUserId()) // the account changed while the fetch ran
            co_return std::nullopt;
        adopt(*fresh);
        co_return fresh;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ profile fetch failed; using the stored copy:" << e.what();
    }
    // No age check here, unlike in getProfile: after a failure even a copy past its validity is
    // returned. It is not put in m_profile.
    co_return loadDiskCopy(uid);
}

void UserProfileService::adopt(const UserProfile &fresh)
{
    // Copied before m_profile is overwritten, since the level check and both comparisons need the
    // old record. With no earlier record there is nothing to compare, so a first fetch raises no
    // level-up and runs no hooks.
    const std::optional<UserProfile> before = m_profile;
    if (before) {
        if (auto up = LevelUtils::checkLevelUp(before->xp, fresh.xp))
            m_pendingLevelUp = up;
    }
    // Memory and store are updated before the hooks run, so a hook that reads cachedProfile()
    // finds the new numbers.
    m_profile = fresh;
    writeDiskCopy(fresh);
    const bool numbersMoved = before && !before->sameGameNumbers(fresh);
    if (numbersMoved)
        runNumbersChangedHooks(fresh);
    // Screens that show the name, the username or the avatar hear of those too (a rename
    // reaches the sidebar at once); a refetch that brings the same row wakes nobody, and
    // neither does the first copy (its readers take it when they start).
    const bool recordMoved = before && !before->sameRecord(fresh);
    // A level-up that nobody has consumed counts as news by itself: until consumeLevelUp takes it,
    // each adopted row emits again, even an unchanged one.
    if (numbersMoved || recordMoved || m_pendingLevelUp)
        Q_EMIT changed();
}

std::optional<UserProfile> UserProfileService::loadDiskCopy(const QString &uid)
{
    // A missing entry, text that is not JSON and JSON that is no profile all read as none, so
    // callers treat them alike. Age is left to the caller.
    if (uid.isEmpty())
        return std::nullopt;
    const auto text = AppStorage::settings().getString(QLatin1String(kStoreKeyPrefix) + uid);
    if (!text)
        return std::nullopt;
    const auto json = parseJson(*text);
    if (!json)
        return std::nullopt;
    return UserProfile::fromJson(*json);
}

void UserProfileService::writeDiskCopy(const UserProfile &profile)
{
    if (!profile.userId.isEmpty())
        AppStorage::settings().setString(QLatin1String(kStoreKeyPrefix) + profile.userId, toJsonText(profile.toJson()));
}

void UserProfileService::addNumbersChangedHook(NumbersChangedHook hook)
{
    m_hooks.push_back(std::move(hook));
}

std::optional<LevelUpInfo> UserProfileService::consumeLevelUp()
{
    // Taken and emptied in one step, so a level-up is handed out once; a second call gets none.
    return std::exchange(m_pendingLevelUp, std::nullopt);
}

void UserProfileService::updateStreakInMemory(int streak)
{
    // StreakService::apply calls this after each counted day. An equal count stops here, so
    // repeating it wakes nobody. The new count stays in memory: the store receives it with the
    // next write of the whole profile.
    if (!m_profile || m_profile->currentStreak == streak)
        return;
    m_profile = m_profile->copyWith({.currentStreak = streak});
    runNumbersChangedHooks(*m_profile);
    Q_EMIT changed();
}

// Each hook in the order added; a failing one is skipped, the next still runs.
void UserProfileService::runNumbersChangedHooks(const UserProfile &profile)
{
    // Iterating over a copy keeps the loop valid if a hook adds another; the added one is first
    // called on the next run.
    const auto hooks = m_hooks; // a hook may not change the list under us
    for (const auto &hook : hooks) {
        try {
            hook(profile);
        } catch (...) {
            qCWarning(lcUser) << "⚠️ a numbers-changed hook failed; skipped";
        }
    }
}

QCoro::Task<> UserProfileService::markOnboardingComplete()
{
    if (!m_profile)
        co_return;
    // A completion time already held is kept, so marking twice does not move it. Neither the hooks
    // nor changed() follow from this write.
    const QDateTime at = m_profile->onboardingCompletedAt.isValid() ? m_profile->onboardingCompletedAt
                                                                    : Clock::now().toLocalTime();
    m_profile = m_profile->copyWith({.onboardingCompleted = true, .onboardingCompletedAt = at});
    writeDiskCopy(*m_profile);
}

QCoro::Task<UserProfileService::UsernameCheck> UserProfileService::checkUsername(QString username)
{
    try {
        Json params = Json::object();
        // Spaces at the ends and capitals are removed before asking: " Kel_1 " is checked as
        // "kel_1".
        params["p_username"] = username.trimmed().toLower();
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("check_username_available"), std::move(params));
        if (!reply.is_object())
            throw std::runtime_error("the username reply is not an object");
        co_return UsernameCheck{readBool(reply, "available"), optString(reply, "reason")};
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ username check failed:" << e.what();
    }
    // A check that got no answer reports the name as unavailable, with "error" telling it apart
    // from a name the backend refused.
    co_return UsernameCheck{false, QStringLiteral("error")};
}

// The memory profile with changes, written to the store; nothing when none is held.
void UserProfileService::replaceAndStore(const UserProfile::Changes &changes)
{
    if (!m_profile)
        return;
    // Runs no numbers-changed hooks, so it suits fields outside the game numbers, such as the
    // avatar and the rankings choice.
    m_profile = m_profile->copyWith(changes);
    writeDiskCopy(*m_profile);
    Q_EMIT changed();
}

QCoro::Task<bool> UserProfileService::saveAvatarConfig(Json config)
{
    const bool saved = co_await AvatarCacheService::instance().saveOwnConfig(config);
    // The held profile changes only after the avatar service reports success, so a refused save
    // leaves the old avatar in memory and store.
    if (saved)
        replaceAndStore({.avatarConfig = config});
    co_return saved;
}

QCoro::Task<bool> UserProfileService::removeAvatar()
{
    const bool removed = co_await AvatarCacheService::instance().removeOwnAvatar();
    if (removed)
        replaceAndStore({.avatarConfig = Json::object()});
    co_return removed;
}

// The row comes back with the update: a filter that matched nothing (no row, a policy)
// is a failure, not a saved choice.
QCoro::Task<bool> UserProfileService::updateShowInRankings(bool value)
{
    try {
        const QString uid = currentUserId();
        if (uid.isEmpty())
            throw std::runtime_error("Usuário não autenticado");
        auto query = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
        query.update(Json{{"show_in_rankings", value}}).eq(QStringLiteral("user_id"), uid).select(QStringLiteral("user_id"));
        const QueryResult result = co_await query.execute();
        if (!result.data.is_array() || result.data.empty())
            throw std::runtime_error("no profile row was changed");
        // The row was written for uid, so the answer is true either way; if another account signed
        // in during the request, the held profile is not the one that changed and stays as it is.
        if (uid == currentUserId())
            replaceAndStore({.showInRankings = value});
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ rankings visibility not saved:" << e.what();
    }
    co_return false;
}

void UserProfileService::clearCacheFor(const QString &uid)
{
    // Memory is dropped whatever uid says. The store needs an id, because an empty one would name
    // the bare prefix and no user's entry.
    m_profile.reset();
    if (!uid.isEmpty())
        AppStorage::settings().remove(QLatin1String(kStoreKeyPrefix) + uid);
}

} // namespace kelvra

#include "moc_user_profile_service.cpp"
