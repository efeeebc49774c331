/*
 * Serves the profile pages with settings, performance breakdowns, follow lists and name data from
 * the backend, and sends their edits back. Failed calls are logged or turned into an error code or
 * an empty result. Two counters tie it together: the revision, raised after an own edit so that
 * open pages reload, and the generation, raised by clearCache so that a reply still on its way is
 * not stored after the caches were emptied. Breakdowns are looked for in memory, then on disk,
 * then on the server; settings in memory only stand in when a read fails.
 */
#include "features/user/profile/services/profile_page_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/services/ranking/ranking_service.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/backend_client/auth_client.h"
#include "platform/backend_client/backend_error.h"

#include <QDebug>

using kelvra::backend_client::QueryResult;

namespace kelvra {

namespace {
// The constant exists for its initialiser, which registers the reset when the program's statics
// are set up. The task awaits nothing, so the caches are already empty when it completes.
const bool kProfilePagesResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::profilePages, "ProfilePageService", [](QString) -> QCoro::Task<> {
        ProfilePageService::instance().clearCache();
        co_return;
    });

// The own profile shows the focus time too (its stats, week and next step): when the
// timer's figures change its copy goes, and a profile page on screen reloads.
const bool kProfileFollowsTheTimer = (TimerSyncFollowUps::alsoAfterAggregates([] {
    // The copy is dropped before the signal, as in ownEdit. Held settings and breakdowns stay.
    ProfileShowcaseService::instance().invalidateOwn();
    ProfilePageService::instance().bumpRevision();
}), true);

QString profilePageUser()
{
    // The client can't be asked for a user before the backend is initialised; callers take the
    // empty id as nobody signed in and return without a request.
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

bool profileReplySays(const Json &reply, const char *member)
{
    // Strict on purpose of the callers: a missing member, a null reply, 1 or "true" all count as
    // no, so a reply of unexpected shape reads as a refusal.
    if (!reply.is_object())
        return false;
    const auto it = reply.find(member);
    return it != reply.end() && it->is_boolean() && it->get<bool>();
}

std::optional<int> profileReplyWhole(const Json &reply, const char *member)
{
    if (!reply.is_object() || !reply.contains(member) || !reply[member].is_number())
        return std::nullopt;
    // Reading through double takes whole and fractional numbers alike, and the cast cuts towards
    // zero: 11.9 gives 11.
    return int(reply[member].get<double>());
}

QString profileReplyError(const Json &reply)
{
    return reply.is_object() ? optString(reply, "error").value_or(QStringLiteral("unknown")) : QStringLiteral("unknown");
}
} // namespace

ProfilePageService &ProfilePageService::instance()
{
    static ProfilePageService service;
    return service;
}

const QStringList &ProfilePageService::knownSaveCodes()
{
    // save looks for these as substrings of an error message and returns the first hit. None of
    // them is contained in another, so their order doesn't matter; a new code should keep that
    // true.
    static const QStringList codes{QStringLiteral("bio_contact_info"),
                                   QStringLiteral("showcase_not_unlocked"),
                                   QStringLiteral("showcase_duplicate"),
                                   QStringLiteral("title_not_owned"),
                                   QStringLiteral("invalid_olympiad"),
                                   QStringLiteral("invalid_accent_color"),
                                   QStringLiteral("profile_settings_avatar_frame_check"),
                                   QStringLiteral("profile_settings_avatar_frame_tone_check")};
    return codes;
}

void ProfilePageService::bumpRevision()
{
    // The counter moves before the signal, so a slot that reads the revision sees the new number.
    ++m_revision;
    Q_EMIT revisionChanged(m_revision);
}

std::optional<ProfileSettingsModel> ProfilePageService::heldSettings() const
{
    // Hands out a copy and doesn't look at its age. Nothing is held before the first successful
    // read or save, nor after a reset.
    return m_settings ? std::optional<ProfileSettingsModel>(m_settings->value) : std::nullopt;
}

QCoro::Task<std::optional<ProfileSettingsModel>> ProfilePageService::getSettings()
{
    const QString uid = profilePageUser();
    if (uid.isEmpty())
        co_return std::nullopt;
    // Taken before the await and compared after it. If it was 4 and clearCache made it 5
    // meanwhile, the model still goes to the waiting caller but is not stored, so one account's
    // settings don't turn up after a sign-out.
    const quint64 generation = m_generation;
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("profile_settings"));
        query.select().eq(QStringLiteral("user_id"), uid).maybeSingle();
        const QueryResult result = co_await query.execute();
        // A user without a row gets the defaults, which are held like a real row; only an
        // exception leads to the fallback at the end.
        ProfileSettingsModel model = result.data.is_null() ? ProfileSettingsModel::defaults(uid)
                                                           : ProfileSettingsModel::fromJson(result.data);
        if (generation == m_generation)
            m_settings = SettingsEntry{model, Clock::now()};
        co_return model;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: settings not read:" << e.what();
    }
    co_return heldSettings();
}

const ProfilePageService::BreakdownEntry *ProfilePageService::breakdownOf(const QString &key) const
{
    // The pointer leads into the list and is good only until the list changes, so callers copy the
    // value out before they await anything.
    for (const BreakdownEntry &e : m_breakdowns)
        if (e.key == key)
            return &e;
    return nullptr;
}

// Holds at most kBreakdownEntries values and drops the one that entered first, not the one used
// longest ago. Were the limit three with a, b, c held, renewing a and then adding d would still
// drop a.
void ProfilePageService::keepBreakdown(const QString &key, const PerformanceBreakdown &value)
{
    for (BreakdownEntry &e : m_breakdowns) {
        if (e.key == key) { // keeps its place in the order
            e.value = value;
            e.storedAt = Clock::now();
            return;
        }
    }
    while (m_breakdowns.size() >= kBreakdownEntries)
        m_breakdowns.removeFirst();
    m_breakdowns.append(BreakdownEntry{key, value, Clock::now()});
}

// Answers from the nearest source that has a usable copy. onFresh matters only when a stale disk
// copy was returned: it is then called after the background fetch, if that yields a value. In the
// other cases the returned value is the whole answer and the callback is not used.
QCoro::Task<std::optional<PerformanceBreakdown>> ProfilePageService::getPerformanceBreakdown(QString username,
                                                                                           BreakdownCallback onFresh)
{
    const QString key = username.toLower();
    // The lifetime's count is scaled by 1000 to compare it with an age in milliseconds, and an age
    // equal to it still counts as held. An older entry isn't removed here; the search simply moves
    // on to the disk.
    if (const BreakdownEntry *e = breakdownOf(key); e && e->storedAt.msecsTo(Clock::now()) <= kMemoryLifetime.count() * 1000) {
        std::optional<PerformanceBreakdown> held = e->value;
        co_return held;
    }
    const auto payload = ProfileCacheService::instance().read(ProfileCacheService::kBreakdown, key, kBreakdownPolicy);
    if (!payload)
        co_return co_await fetchBreakdown(username, key);
    std::optional<PerformanceBreakdown> fromDisk;
    try {
        fromDisk = PerformanceBreakdown::fromJson(payload->data);
    } catch (const std::exception &) {
        fromDisk.reset(); // passed over: the fetch replaces it
    }
    if (!fromDisk)
        co_return co_await fetchBreakdown(username, key);
    // Stored before the refresh starts, so the next call is answered from memory and a failed
    // fetch has something to fall back on. The entry's memory lifetime starts now, not at the time
    // stamped on disk.
    keepBreakdown(key, *fromDisk);
    if (payload->freshness == CacheFreshness::stale) {
        // The lambda captures nothing and takes all it needs as parameters. Parameters are kept in
        // the coroutine's frame, while captures would live in the lambda object, which is gone
        // once this block ends although the task may still be running.
        auto refresh = [](ProfilePageService *self, QString name, QString k, BreakdownCallback callback) -> QCoro::Task<> {
            const std::optional<PerformanceBreakdown> fresh = co_await self->fetchBreakdown(name, k);
            if (fresh && callback)
                callback(*fresh);
        };
        fireAndForget(refresh(this, username, key, std::move(onFresh)), "breakdown refresh");
    }
    co_return fromDisk;
}

QCoro::Task<std::optional<PerformanceBreakdown>> ProfilePageService::fetchBreakdown(QString username, QString key)
{
    const quint64 generation = m_generation;
    try {
        // The server gets the username as given; the lower-cased key serves only to file the
        // result.
        const Json params{{"p_username", username}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_profile_performance_breakdown"), params);
        if (reply.is_null())
            co_return std::nullopt;
        // Parsing comes before storing, so a reply that fromJson rejects with an exception reaches
        // neither memory nor disk. The disk gets the raw reply, which a later read parses again
        // with the same function.
        PerformanceBreakdown breakdown = PerformanceBreakdown::fromJson(reply);
        if (generation == m_generation) {
            keepBreakdown(key, breakdown);
            ProfileCacheService::instance().write(ProfileCacheService::kBreakdown, key, reply);
        }
        co_return breakdown;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: breakdown not loaded:" << e.what();
    }
    // After a failure, whatever memory still holds is returned, however old it is.
    const BreakdownEntry *held = breakdownOf(key);
    co_return held ? std::optional<PerformanceBreakdown>(held->value) : std::nullopt;
}

QCoro::Task<std::optional<XpComparisonData>> ProfilePageService::getXpComparison(QString targetUserId)
{
    try {
        const Json params{{"p_target_user_id", targetUserId}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_xp_comparison"), params);
        // A comparison the server marks as not available gives the same empty result as a failed
        // call.
        if (profileReplySays(reply, "available"))
            co_return XpComparisonData::fromJson(reply);
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: XP comparison not loaded:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<QList<FollowUserModel>> ProfilePageService::getFollowList(QString username, QString listType)
{
    QList<FollowUserModel> out;
    try {
        const Json params{{"p_username", username}, {"p_type", listType}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_follow_list"), params);
        if (!profileReplySays(reply, "success"))
            co_return out;
        const auto items = reply.find("items");
        // Success without items is an empty list, while items of another type are treated as a
        // damaged reply.
        if (items == reply.end() || items->is_null())
            co_return out;
        if (!items->is_array())
            throw ProfileParseError("the follow list is not a list");
        for (const Json &item : *items) {
            if (!item.is_object())
                throw ProfileParseError("a follow row is not an object");
            out.append(FollowUserModel::fromJson(item));
        }
        co_return out;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: follow list not loaded:" << e.what();
    }
    // out may already hold rows read before a bad one, so a new empty list is returned: the caller
    // gets the whole list or none of it.
    co_return QList<FollowUserModel>{};
}

QCoro::Task<bool> ProfilePageService::followAction(QString procedure, QString param, QString userId)
{
    try {
        Json params = Json::object();
        // The parameter's name differs between procedures, p_target_user_id for following and
        // p_follower_user_id for removing a follower, so it is passed in as a key.
        params[param.toStdString()] = userId;
        const Json reply = co_await SupabaseBackend::client().rpc(procedure, params);
        co_return profileReplySays(reply, "success");
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: follow action failed:" << e.what();
    }
    co_return false;
}

QCoro::Task<bool> ProfilePageService::followingAction(QString procedure, QString targetUserId)
{
    QCoro::Task<bool> action = followAction(std::move(procedure), QStringLiteral("p_target_user_id"), std::move(targetUserId));
    const bool done = co_await action;
    // The ranking is told only when the server confirmed the change, and its work is awaited, so
    // the caller resumes after both.
    if (done)
        co_await RankingService::instance().followingChanged();
    co_return done;
}

QCoro::Task<bool> ProfilePageService::followUser(QString targetUserId)
{
    // Not a coroutine itself: it passes on the inner task, whose by-value parameters keep the id
    // alive.
    return followingAction(QStringLiteral("follow_user"), std::move(targetUserId));
}

QCoro::Task<bool> ProfilePageService::unfollowUser(QString targetUserId)
{
    return followingAction(QStringLiteral("unfollow_user"), std::move(targetUserId));
}

QCoro::Task<bool> ProfilePageService::removeFollower(QString followerUserId)
{
    // Goes straight to followAction, since this ends someone else's following and the user's own,
    // which the ranking is told about, stays as it was.
    return followAction(QStringLiteral("remove_follower"), QStringLiteral("p_follower_user_id"), std::move(followerUserId));
}

void ProfilePageService::invalidateProfile(const QString &username)
{
    // Breakdowns are filed under the lower-cased name, so "Ana" has to become "ana" to match. No
    // revision is raised here, so this alone doesn't make an open page reload.
    const QString key = username.toLower();
    m_breakdowns.removeIf([&key](const BreakdownEntry &e) { return e.key == key; });
    ProfileShowcaseService::instance().invalidate(key);
}

void ProfilePageService::ownEdit()
{
    // The own copy must go before the signal: screens start reloading from their slots, and in the
    // opposite order they could be given the old copy.
    ProfileShowcaseService::instance().invalidateOwn();
    bumpRevision();
}

// Ends in one of three ways: success, a refusal with the server's code and perhaps the hours left
// to wait, or "network_error" for any exception caught here.
QCoro::Task<NameChangeResult> ProfilePageService::changeName(QString newName)
{
    NameChangeResult out;
    try {
        const Json params{{"p_new_name", newName}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("update_profile_name"), params);
        if (profileReplySays(reply, "success")) {
            // Reset before ownEdit sends its signal, so no slot finds the settings held from
            // before the change.
            m_settings.reset();
            ownEdit();
            out.success = true;
            co_return out;
        }
        out.error = profileReplyError(reply);
        out.hoursRemaining = profileReplyWhole(reply, "hours_remaining");
        co_return out;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: name not changed:" << e.what();
    }
    out.error = QStringLiteral("network_error");
    co_return out;
}

QCoro::Task<UsernameInfo> ProfilePageService::getUsernameInfo()
{
    UsernameInfo out;
    const QString uid = profilePageUser();
    if (uid.isEmpty())
        co_return out;
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
        query.select(QStringLiteral("username, previous_username, last_username_change")).eq(QStringLiteral("user_id"), uid).single();
        const QueryResult result = co_await query.execute();
        out.username = readString(result.data, "username");
        out.previousUsername = optString(result.data, "previous_username");
        if (const auto when = optString(result.data, "last_username_change")) {
            const QDateTime parsed = QDateTime::fromString(*when, Qt::ISODateWithMs);
            // A date that doesn't parse leaves lastChange unset without losing the usernames
            // already read.
            if (parsed.isValid())
                out.lastChange = parsed;
        }
        co_return out;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: username not read:" << e.what();
    }
    // A new value rather than out, which may be half filled when the exception comes.
    co_return UsernameInfo{};
}

QCoro::Task<UsernameChangeResult> ProfilePageService::changeUsername(QString newUsername)
{
    UsernameChangeResult out;
    try {
        const Json params{{"p_new_username", newUsername}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("update_profile_username"), params);
        if (profileReplySays(reply, "success")) {
            // Clears the whole showcase cache, not just the own copy as other edits do, because
            // copies are filed by username and that has just changed.
            ProfileShowcaseService::instance().clear();
            bumpRevision();
            // The session's user record carries the username too (the own follow list
            // reads it): a refresh brings the server's copy.
            try {
                (void)co_await SupabaseBackend::client().auth()->refreshSession();
            } catch (const std::exception &e) {
                // Caught here and not by the outer handler: the server has already accepted the
                // username, so a failed session refresh must not be reported as "network_error".
                qCDebug(lcUser) << "⚠️ profile: session not refreshed after the username change:" << e.what();
            }
            out.success = true;
            co_return out;
        }
        out.daysRemaining = profileReplyWhole(reply, "days_remaining");
        out.error = profileReplyError(reply);
        co_return out;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: username not changed:" << e.what();
    }
    out.error = QStringLiteral("network_error");
    co_return out;
}

// Shared end of both kinds of edit. An empty result means saved; a string is the error code. keep
// is the full model that memory should hold after success, or nothing when the caller sent only a
// part.
QCoro::Task<std::optional<QString>> ProfilePageService::save(Json params, std::optional<ProfileSettingsModel> keep)
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("save_profile_edits"), std::move(params));
        if (!profileReplySays(reply, "success"))
            co_return profileReplyError(reply);
        // After a partial save the full settings aren't known here, so the held copy is dropped
        // instead of being left out of date. Either way memory is settled before ownEdit lets the
        // screens reload.
        if (keep)
            m_settings = SettingsEntry{*keep, Clock::now()};
        else
            m_settings.reset();
        ownEdit();
        co_return std::nullopt;
    } catch (const backend_client::BackendError &e) {
        // A message that contains "showcase_duplicate" gives that code, and one without a known
        // code gives "error". Network failures skip this block and, like other exceptions, reach
        // the last return.
        if (!e.isNetworkError()) {
            for (const QString &code : knownSaveCodes())
                if (e.message().contains(code))
                    co_return code;
            co_return QStringLiteral("error");
        }
    } catch (const std::exception &) {
    }
    co_return QStringLiteral("network_error");
}

QCoro::Task<std::optional<QString>> ProfilePageService::saveProfileEdits(std::optional<QString> bio,
                                                                         std::optional<NameStyleConfig> nameStyle,
                                                                         ProfileSettingsModel settings)
{
    Json params = Json::object();
    // An absent bio is left out of the call, while an empty one is sent as an empty string.
    if (bio)
        params["p_bio"] = *bio;
    if (nameStyle) {
        // style is const, so operator[] can't add a missing member: toJson has to supply both
        // names.
        const Json style = nameStyle->toJson();
        params["p_name_style"] = style["name_style"];
        params["p_name_speed"] = style["name_speed"];
    }
    Json sent = settings.toJson();
    // The name style travels only in its own parameters. Taking it out of the settings means that
    // a save without nameStyle sends nothing about it, while the model kept in memory stays whole.
    sent.erase("name_style");
    sent.erase("name_speed");
    params["p_settings"] = std::move(sent);
    return save(std::move(params), std::move(settings));
}

QCoro::Task<std::optional<QString>> ProfilePageService::saveSettingsPatch(Json patch)
{
    Json params = Json::object();
    params["p_settings"] = std::move(patch);
    // With no model to keep, a successful patch empties the held settings until getSettings reads
    // them again.
    return save(std::move(params), std::nullopt);
}

QCoro::Task<MissionClaimResult> ProfilePageService::claimMission(QString templateCode)
{
    MissionClaimResult out;
    try {
        const Json params{{"p_template_code", templateCode}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("claim_weekly_mission"), params);
        out.claimed = profileReplySays(reply, "claimed");
        if (out.claimed)
            ProfileShowcaseService::instance().invalidateOwn();
        // A missing or non-numeric amount counts as 0, which also skips the refresh below.
        out.xpGained = profileReplyWhole(reply, "xp_gained").value_or(0);
        // The reward is XP on the server: the held profile (level, level-up) takes it now.
        if (out.claimed && out.xpGained > 0)
            fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "profile after a claim"), "profile after a claim");
        co_return out;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ profile: mission not claimed:" << e.what();
    }
    co_return MissionClaimResult{};
}

void ProfilePageService::clearCache()
{
    // Raised first so that requests begun earlier fail their generation check when they return.
    // Without it a late breakdown could be written back to memory and disk after both were
    // emptied. The revision is not raised, so open pages aren't told to reload.
    ++m_generation;
    m_settings.reset();
    m_breakdowns.clear();
    ProfileShowcaseService::instance().clear();
    ProfileCacheService::instance().clearAll();
}

} // namespace kelvra

#include "moc_profile_page_service.cpp"
