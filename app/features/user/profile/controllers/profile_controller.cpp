/*
 * Holds what a profile page shows and fills it from several sources. A load first applies the
 * showcase held in memory, then the service's answer, while later updates arrive through a
 * callback and the breakdown and comparison load in the background. Showcases from the service
 * pass through apply(), which also takes over the user's own XP, level and streak when those were
 * read later than m_readAt. The coroutines can outlive the controller, so they check a QPointer to
 * it after waiting and before touching members. Listeners hear of changes through notify(), which
 * is silent after dispose().
 */
#include "features/user/profile/controllers/profile_controller.h"

#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "core/utils/study_day.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

ProfileController::ProfileController(QObject *parent) : QObject(parent)
{
    OwnNumbers::follow(this, [this] {
        // The signal is sent only if a shown number really changed, so an update with the same
        // values causes no redraw.
        if (!m_disposed && takeFresherOwnNumbers())
            notify();
    });
}

ProfileController::~ProfileController()
{
    dispose();
}

void ProfileController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void ProfileController::dispose()
{
    // Set as well as unfollowing because loads under way are not cancelled: they may still finish,
    // and the flag keeps them from emitting.
    m_disposed = true;
    OwnNumbers::unfollow(this);
}

// Returns whether anything shown has changed. If the page was read at 10:00 with 500 XP, own
// numbers read at 10:05 with 520 replace it, while numbers read at 09:55 are ignored.
bool ProfileController::takeFresherOwnNumbers()
{
    const std::optional<OwnNumbers> own = OwnNumbers::held();
    // The own numbers belong to the signed-in user, so they apply only to the owner's view of a
    // profile with the same user id.
    if (!m_showcase || !m_showcase->isOwner || !own || own->userId != m_showcase->identity.userId)
        return false;
    bool moved = false;
    const ShowcaseIdentity &id = m_showcase->identity;
    if (own->profileReadAt > m_readAt && (own->xp != id.xp || own->level != id.level)) {
        // The two empty places are the follower count and the follow state, for which there is no
        // new value here.
        m_showcase = m_showcase->copyWith(id.copyWith(std::nullopt, std::nullopt, own->level, own->xp));
        moved = true;
    }
    // The streak carries its own read time, so it can be newer than the page even when the XP and
    // level are not, and the reverse.
    if (const std::optional<StreakData> &streak = own->streakData; streak && streak->fetchedAt > m_readAt) {
        const ShowcaseStreak taken{streak->currentStreak, streak->lastActivityDate};
        const std::optional<ShowcaseStreak> &shown = m_showcase->streak;
        if (!shown || shown->current != taken.current || shown->lastActivity != taken.lastActivity) {
            m_showcase->streak = taken;
            moved = true;
        }
    }
    return moved;
}

void ProfileController::apply(const ProfileShowcase &showcase, std::optional<QDateTime> readAt)
{
    m_showcase = showcase;
    // Has to be set before takeFresherOwnNumbers(), which compares against it. Without a known
    // read time the showcase counts as read now, so own numbers read earlier do not replace it.
    m_readAt = readAt.value_or(Clock::now());
    takeFresherOwnNumbers();
    // For other people's profiles the comparison is left alone here; loadXpComparison() fetches
    // it.
    if (!showcase.isOwner)
        return;
    // The owner's chart: the heatmap days of the last 29 days and today, in its order.
    QList<XpDayPoint> recent;
    if (showcase.heatmap) {
        // The first day is included, so going back N days from today covers N + 1 days. Without a
        // heatmap the chart is built from an empty list.
        const QDate from = StudyDay::today().addDays(-kSoloWindowDays);
        for (const XpDayPoint &p : *showcase.heatmap)
            if (p.day >= from)
                recent << p;
    }
    m_xpComparison = XpComparisonData::solo(std::move(recent));
}

void ProfileController::onRevalidated(const ProfileShowcase &fresh)
{
    // An update for a profile that is no longer the one shown is dropped, since the page may have
    // moved on while it was under way.
    if (m_disposed || !m_showcase || fresh.identity.username != m_showcase->identity.username)
        return;
    apply(fresh, ProfileShowcaseService::instance().heldAt(fresh.identity.username));
    notify();
}

QCoro::Task<> ProfileController::loadOwnProfile(bool forceRefresh)
{
    QPointer<ProfileController> self(this);
    QString username;
    // A cached profile gives the username without waiting; only if there is none, or its name is
    // empty, is the profile read.
    if (const auto &held = UserProfileService::instance().cachedProfile())
        username = held->username;
    if (username.isEmpty()) {
        const std::optional<UserProfile> read = co_await UserProfileService::instance().getProfile();
        if (!self)
            co_return;
        if (read)
            username = read->username;
    }
    if (username.isEmpty()) {
        m_error = kOwnLoadFailed;
        m_loading = false;
        notify();
        co_return;
    }
    co_await loadProfile(username, forceRefresh);
}

// The username is taken by value because a coroutine may resume after the caller's string is gone.
// It also lets refresh() pass *m_username, which is assigned again here.
QCoro::Task<> ProfileController::loadProfile(QString username, bool forceRefresh)
{
    QPointer<ProfileController> self(this);
    m_username = username;
    m_error.reset();
    std::optional<ProfileShowcase> memory;
    if (!forceRefresh)
        memory = ProfileShowcaseService::instance().peek(username);
    if (memory) {
        apply(*memory, ProfileShowcaseService::instance().heldAt(username));
        m_loading = false;
    } else if (!m_showcase) {
        m_loading = true;
    }
    notify();

    // The service may call this after the controller has been destroyed, so it captures the
    // QPointer instead of this.
    ProfileShowcaseService::Revalidated onFresh = [self](const ProfileShowcase &fresh) {
        if (self)
            self->onRevalidated(fresh);
    };
    const std::optional<ProfileShowcase> answer =
        co_await ProfileShowcaseService::instance().load(username, forceRefresh, std::move(onFresh));
    if (!self)
        co_return;
    // An empty answer is an error only when there is nothing to show; otherwise the showcase
    // already on the page stays, with no error set.
    if (answer) {
        apply(*answer, ProfileShowcaseService::instance().heldAt(username));
        loadBelowTheFold(*answer);
    } else if (!m_showcase) {
        m_error = kNotFound;
    }
    m_loading = false;
    notify();
}

void ProfileController::loadBelowTheFold(const ProfileShowcase &showcase)
{
    const ShowcaseVisibility &vis = showcase.visibility;
    // Owners always get their breakdown, others only if both stats and performance are visible.
    // The comparison is fetched just for visitors who may see stats and a heatmap, as apply()
    // builds the owner's from the heatmap.
    if (showcase.isOwner || (vis.stats && vis.performance))
        fireAndForget(loadBreakdown(showcase.identity.username), "profile breakdown");
    if (!showcase.isOwner && vis.stats && showcase.heatmap)
        fireAndForget(loadXpComparison(showcase.identity.userId), "profile xp comparison");
}

QCoro::Task<> ProfileController::loadBreakdown(QString username)
{
    QPointer<ProfileController> self(this);
    ProfilePageService::BreakdownCallback onFresh = [self](const PerformanceBreakdown &fresh) {
        if (!self)
            return;
        self->m_breakdown = fresh;
        self->notify();
    };
    const std::optional<PerformanceBreakdown> answer =
        co_await ProfilePageService::instance().getPerformanceBreakdown(username, std::move(onFresh));
    if (!self)
        co_return;
    // Assigned even when empty, so a failed read clears a breakdown shown before.
    m_breakdown = answer;
    notify();
}

QCoro::Task<> ProfileController::loadXpComparison(QString userId)
{
    QPointer<ProfileController> self(this);
    const std::optional<XpComparisonData> answer = co_await ProfilePageService::instance().getXpComparison(userId);
    if (!self)
        co_return;
    m_xpComparison = answer;
    notify();
}

QCoro::Task<> ProfileController::refresh()
{
    // The username is set by the first loadProfile(), so until then a refresh has to find out
    // whose profile to load.
    if (!m_username)
        co_await loadOwnProfile(true);
    else
        co_await loadProfile(*m_username, true);
}

QCoro::Task<> ProfileController::revalidate()
{
    // Works only on a page that already shows something. Neither the loading state nor the error
    // is touched, so an empty answer leaves the page as it was.
    if (!m_username || !m_showcase)
        co_return;
    QPointer<ProfileController> self(this);
    const QString username = *m_username;
    ProfileShowcaseService::Revalidated onFresh = [self](const ProfileShowcase &fresh) {
        if (self)
            self->onRevalidated(fresh);
    };
    const std::optional<ProfileShowcase> answer = co_await ProfileShowcaseService::instance().load(username, false, std::move(onFresh));
    if (!self || !answer || !m_showcase)
        co_return;
    apply(*answer, ProfileShowcaseService::instance().heldAt(username));
    notify();
}

QCoro::Task<> ProfileController::toggleFollow()
{
    // Owners cannot follow themselves, and m_followBusy turns away a second tap until the first
    // request is answered.
    if (!m_showcase || m_showcase->isOwner || m_followBusy)
        co_return;
    QPointer<ProfileController> self(this);
    m_followBusy = true;
    notify();
    // The copy lives in the coroutine, so the reference to its identity below stays valid across
    // the wait even if m_showcase is replaced.
    const ProfileShowcase before = *m_showcase;
    const ShowcaseIdentity &who = before.identity;
    const bool unfollow = who.isFollowing;
    const QString target = who.userId;
    bool done = false;
    if (unfollow)
        done = co_await ProfilePageService::instance().unfollowUser(target);
    else
        done = co_await ProfilePageService::instance().followUser(target);
    if (!self)
        co_return;
    if (done) {
        // The count moves only after the request succeeds: 12 becomes 13 on a follow and 11 on an
        // unfollow, and 0 stays 0.
        const qint64 followers = std::max<qint64>(0, who.followers + (unfollow ? -1 : 1));
        m_showcase = before.copyWith(who.copyWith(followers, !unfollow));
        // The service is handed the same showcase, so what it holds for this username agrees with
        // the page.
        ProfileShowcaseService::instance().patch(who.username, *m_showcase);
        ProfileShowcaseService::instance().invalidateOwn();
    }
    m_followBusy = false;
    notify();
}

QCoro::Task<> ProfileController::claimMission(QString code)
{
    // One claim runs at a time, whichever mission it is for; m_claimingCode is both the lock and
    // the code being claimed.
    if (m_claimingCode || !m_showcase || !m_showcase->missions)
        co_return;
    const ProfileShowcase before = *m_showcase;
    std::optional<WeeklyMission> mission;
    for (const WeeklyMission &m : before.missions->missions)
        if (m.code == code)
            mission = m; // the last one carrying the code
    // Only a completed mission that has not been claimed goes to the service; an unknown code ends
    // here too.
    if (!mission || !mission->isCompleted || mission->isClaimed)
        co_return;
    QPointer<ProfileController> self(this);
    m_claimingCode = code;
    notify();
    const MissionClaimResult result = co_await ProfilePageService::instance().claimMission(code);
    if (!self)
        co_return;
    if (result.claimed) {
        const qint64 xp = before.identity.xp + result.xpGained;
        // The answer is used for its XP gain only, and the level is worked out from the new total:
        // 480 + 50 gives the level for 530.
        const qint64 level = LevelUtils::levelFromXp(xp);
        const WeeklyMissionsData missions = before.missions->copyWithMission(mission->copyWith(true));
        m_showcase = before.copyWith(before.identity.copyWith(std::nullopt, std::nullopt, level, xp), missions);
        // Without this, own numbers read after the page but before the claim would still count as
        // fresher and bring the old XP back.
        m_readAt = Clock::now(); // the claim's answer is the newest word on the XP
        ProfileShowcaseService::instance().patch(before.identity.username, *m_showcase);
        m_claimReward = result.xpGained;
    }
    // Cleared after a failed claim as well, so the mission can be tried again.
    m_claimingCode.reset();
    notify();
}

// The reward stays set until the page takes it here, so it can be shown once; a call with none
// held sends no signal.
void ProfileController::consumeClaimReward()
{
    if (!m_claimReward)
        return;
    m_claimReward.reset();
    notify();
}

} // namespace kelvra

#include "moc_profile_controller.cpp"
