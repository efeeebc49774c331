/*
 * Turns the backend's auth events into the session state the router reads, and getInitialRoute()
 * turns that state into a path. initialize() restores the session and then releases
 * waitUntilInitialized(), where events other than a password recovery queue up. handleAuthEvent()
 * compares m_isLoggedIn with the client's current user and runs prepareSignIn() or signedOutEdge()
 * when they differ. Signals from the account status, guardian status and profile services adjust
 * the same state between events. The coroutines that write members hold a QPointer to the guard,
 * since it can be destroyed while they wait.
 */
#include "core/supabase/auth_guard_provider.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/services/account_status_service.h"
#include "core/services/cache_service.h"
#include "core/services/notification_bootstrap_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/guardian_account.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_service.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/clock.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QScopeGuard>

namespace kelvra {

using backend_client::AuthSession;
using backend_client::AuthUser;

namespace {

// Asked after a wait, when the user may have signed out or another one may have signed in.
bool stillSignedInAs(const QString &uid)
{
    return SupabaseBackend::currentUserId() == uid;
}

// The account status, waited for at most kStatusWait; running out is no error.
QCoro::Task<> refreshAccountStatusBriefly()
{
    try {
        // Only the timeout is caught. Another exception would reach the caller: initialize() then
        // treats the user as signed out, while handleAuthEvent() just logs it.
        co_await withTimeout(AccountStatusService::instance().refresh(true),
                             std::chrono::milliseconds(AuthGuardProvider::kStatusWait));
    } catch (const TimeoutError &) {
        qCWarning(lcSession) << "⚠️ account status did not answer in time; going on with the last one";
    }
}

// Hands the profile out through a shared pointer because the tasks run together return nothing;
// the pointer also keeps the target alive for as long as the task runs. If getProfile() throws,
// the target stays none.
QCoro::Task<> loadProfileInto(std::shared_ptr<std::optional<UserProfile>> out)
{
    *out = co_await UserProfileService::instance().getProfile();
}

// Catches nothing itself: its callers wrap it in ignoringErrors().
QCoro::Task<> syncAgeSafely()
{
    (void)co_await AgeService::instance().syncOnStartup();
}

// Reminders follow the session without ever failing it.
void syncNotificationsSafely(std::optional<UserProfile> profile)
{
    fireAndForget(ignoringErrors(NotificationBootstrapService::instance().syncForUser(std::move(profile)),
                                 "reminder sync"),
                  "reminder sync");
}

void clearNotificationsSafely()
{
    fireAndForget(ignoringErrors(NotificationBootstrapService::instance().clearAll(), "reminder wipe"),
                  "reminder wipe");
}

} // namespace

AuthGuardProvider::AuthGuardProvider(QObject *parent) : QObject(parent)
{
    // Without a backend nothing is connected and m_auth stays null, which is why refresh() and
    // isGuardianAccount() test it.
    if (!SupabaseBackend::isInitialized())
        return;
    m_auth = std::make_unique<AuthService>(SupabaseBackend::client());
    fireAndForget(initialize(), "session guard start-up");
    listenToAuthChanges();
    connect(&AccountStatusService::instance(), &AccountStatusService::changed, this,
            &AuthGuardProvider::onAccountStatusChanged);
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this,
            &AuthGuardProvider::onGuardianStatusChanged);
    connect(&UserProfileService::instance(), &UserProfileService::changed, this, &AuthGuardProvider::onProfileChanged);
}

// The held profile is the newer copy of the same student's row (a rename, new numbers):
// the sidebar and everything else that reads the guard's copy follow it.
void AuthGuardProvider::onProfileChanged()
{
    const std::optional<UserProfile> &held = UserProfileService::instance().cachedProfile();
    // Another user's profile or an identical record stops here, without a needless changed().
    // While m_profile is none, filling it is left to the start-up, sign-in and refresh paths.
    if (!m_isLoggedIn || !m_profile || !held || held->userId != m_profile->userId || held->sameRecord(*m_profile))
        return;
    // A fetch that left before the onboarding's own write never sends the student back.
    if (m_profile->onboardingCompleted && !held->onboardingCompleted)
        m_profile = held->copyWith({.onboardingCompleted = true, .onboardingCompletedAt = m_profile->onboardingCompletedAt});
    else
        m_profile = held;
    Q_EMIT changed();
}

AuthGuardProvider::~AuthGuardProvider()
{
    // Cut by hand because QObject drops its connections only in the base destructor, after m_auth
    // and the other members are gone.
    disconnect(m_authSubscription);
}

void AuthGuardProvider::listenToAuthChanges()
{
    // A repeated call replaces the subscription, so one event is not handled twice.
    disconnect(m_authSubscription);
    m_authSubscription = connect(m_auth->authStateChanges(), &backend_client::AuthClient::authStateChanged, this,
                                 [this](Event event, const AuthSession &session) {
                                     // The handler takes the session by value, so its copy
                                     // outlives the signal's reference across the waits.
                                     fireAndForget(handleAuthEvent(event, session), "auth event");
                                 });
}

bool AuthGuardProvider::isGuardianUser(const std::optional<AuthUser> &user)
{
    return kelvra::isGuardianUser(user); // the guardian module's one test
}

bool AuthGuardProvider::isGuardianAccount() const
{
    if (m_guardianOverride)
        return *m_guardianOverride;
    return m_auth && isGuardianUser(m_auth->currentUser());
}

AgeBracket AuthGuardProvider::ageBracket() const
{
    return m_ageOverride.value_or(AgeNotifier::instance().value());
}

QCoro::Task<> AuthGuardProvider::initialize()
{
    QPointer<AuthGuardProvider> self = this;
    co_await SupabaseBackend::recoverSession();
    if (!self || !SupabaseBackend::isInitialized())
        co_return;
    m_presentationSeen = AppStorage::settings().getBool(QStringLiteral("presentation_seen")).value_or(false);

    try {
        const auto user = m_auth->currentUser();
        m_isLoggedIn = user.has_value();
        // Remembered for signedOutEdge(), which runs when the client no longer has a current user.
        m_lastUserId = user ? user->id : QString();
        // A guardian gets no status check, profile, streak or age sync.
        if (user && isGuardianUser(user)) {
            co_await CacheService::ensureOwner(user->id);
        } else if (user) {
            co_await CacheService::ensureOwner(user->id);
            co_await refreshAccountStatusBriefly();
            if (!self)
                co_return;
            m_isSuspended = AccountStatusService::instance().isSuspended();
            if (m_isSuspended) {
                try {
                    m_profile = co_await UserProfileService::instance().getProfile();
                } catch (...) {
                    m_profile.reset();
                }
            } else {
                // Not awaited, so a slow streak answer does not hold up the first route.
                fireAndForget(ignoringErrors(StreakService::instance().initializeOnSplash(), "streak warm-up"),
                              "session warm-up");
                auto profile = std::make_shared<std::optional<UserProfile>>();
                std::vector<QCoro::Task<>> together;
                together.push_back(loadProfileInto(profile));
                together.push_back(ignoringErrors(syncAgeSafely(), "age sync"));
                together.push_back(ignoringErrors(GuardianStatusService::instance().refresh(true), "guardian status"));
                // The profile, age and guardian reads run side by side, so the wait is about as
                // long as the slowest one, not their sum.
                co_await whenAllSettled(std::move(together));
                if (!self)
                    co_return;
                m_profile = *profile;
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "❌ session start-up check failed; signed out:" << e.what();
        if (!self)
            co_return;
        m_isLoggedIn = false;
        m_profile.reset();
    }
    if (!self)
        co_return;
    m_isInitialized = true;
    // Set before the signal: waitUntilInitialized() tests this flag again on waking and would
    // otherwise go back to waiting. This point is also reached after a failed check, so the queued
    // events are released either way.
    m_initDone = true;
    Q_EMIT m_initNotifier.finished();
    Q_EMIT changed();
    // Tested again because a listener of changed() may have destroyed the guard.
    if (self && m_isLoggedIn && m_profile && !m_isSuspended)
        syncNotificationsSafely(m_profile);
}

QCoro::Task<> AuthGuardProvider::waitUntilInitialized()
{
    QPointer<AuthGuardProvider> self = this;
    // The flag is tested before the first wait, so a call after start-up returns at once.
    while (self && !m_initDone)
        (void)co_await waitForSignal(&m_initNotifier, &AsyncNotifier::finished);
}

QCoro::Task<> AuthGuardProvider::handleAuthEvent(Event event, AuthSession session)
{
    QPointer<AuthGuardProvider> self = this;
    // Goes ahead without waiting for the start-up and loads no account data;
    // prepareRecoveredSession() does that later.
    if (event == Event::passwordRecovery) {
        m_isLoggedIn = true;
        m_isPasswordRecovery = true;
        Q_EMIT changed();
        co_return;
    }
    co_await waitUntilInitialized();
    if (!self)
        co_return;
    ++m_eventsInFlight;
    // Lowers the counter on each way out, exceptions included. It goes through the QPointer
    // because the guard may be gone by then.
    const auto handled = qScopeGuard([self] {
        if (self)
            --self->m_eventsInFlight;
    });
    // Read after the start-up wait, so the event of a session that initialize() already restored
    // is no sign-in edge. Signed in before and after, as with a renewed token, leads only to
    // changed().
    const bool was = m_isLoggedIn;
    const auto user = m_auth->currentUser();
    const bool now = user.has_value();
    const bool signInEdge = now && !was;
    // On a sign-in the flag stays false for now: prepareSignIn() raises it once the profile is
    // there, so the router does not see a signed-in user whose profile is still loading.
    if (!signInEdge)
        m_isLoggedIn = now;
    try {
        if (signInEdge) {
            co_await prepareSignIn(user->id, isGuardianUser(user));
            // Signed out while being prepared: that event saw no sign-in to end, so the
            // loaded account data goes now.
            if (self && !m_isLoggedIn && !m_auth->currentUser())
                co_await signedOutEdge(user->id);
        }
        else if (!now && was)
            co_await signedOutEdge(session.user.id);
    } catch (const std::exception &e) {
        // The sign-in still reaches the router: a failing step must not strand the user.
        qCWarning(lcSession) << "⚠️ preparing the session failed part-way:" << e.what();
    }
    if (self)
        Q_EMIT changed();
}

QCoro::Task<> AuthGuardProvider::prepareSignIn(QString uid, bool guardian)
{
    QPointer<AuthGuardProvider> self = this;
    m_signedInThisRun = true;
    // Stored before the first wait, so a sign-out during the preparation still finds whose data to
    // reset.
    m_lastUserId = uid;
    co_await CacheService::ensureOwner(uid);
    if (!self)
        co_return;
    if (guardian) {
        m_profile.reset();
        m_isLoggedIn = stillSignedInAs(uid);
        co_return;
    }
    co_await refreshAccountStatusBriefly();
    if (!self)
        co_return;
    m_isSuspended = AccountStatusService::instance().isSuspended();
    // Nothing more is loaded for a suspended account; onAccountStatusChanged() starts the reload
    // when the suspension ends.
    if (m_isSuspended) {
        m_isLoggedIn = stillSignedInAs(uid);
        co_return;
    }
    std::optional<UserProfile> profile;
    // C++ allows no co_await inside a catch block, so the failure is noted here and the second,
    // unforced attempt follows outside. If both fail, the profile stays none.
    bool forcedFailed = false;
    try {
        profile = co_await UserProfileService::instance().getProfile(true);
    } catch (...) {
        forcedFailed = true;
    }
    if (forcedFailed) {
        try {
            profile = co_await UserProfileService::instance().getProfile();
        } catch (...) {
        }
    }
    if (!self)
        co_return;
    m_profile = profile;
    // Set after the profile but before the remaining steps, so an exception from the guardian
    // status refresh leaves the sign-in standing.
    m_isLoggedIn = stillSignedInAs(uid);
    co_await ignoringErrors(StreakService::instance().initializeOnSplash(), "streak");
    co_await ignoringErrors(AchievementService::instance().hydratePendingNotifications(), "achievement notices");
    co_await ignoringErrors(syncAgeSafely(), "age sync");
    co_await GuardianStatusService::instance().refresh(true);
    if (self)
        syncNotificationsSafely(m_profile);
}

QCoro::Task<> AuthGuardProvider::signedOutEdge(QString sessionUid)
{
    QPointer<AuthGuardProvider> self = this;
    // The remembered id comes first; the event's own session is the fallback. It is copied before
    // the member is cleared, because the resets below need it.
    const QString uid = !m_lastUserId.isEmpty() ? m_lastUserId : sessionUid;
    m_lastUserId.clear();
    // The account's own pending link goes now, at the edge: a link opened while the wipe
    // below still runs is the signed-out visitor's, kept for the next sign-in.
    m_pending.clear();
    if (!uid.isEmpty())
        co_await AccountDataResets::runSignedOutResets(uid);
    // Belongs to a shared service, so it is cleared even when the guard itself is gone.
    AccountStatusService::instance().clear();
    if (!self)
        co_return;
    m_isSuspended = false;
    // The caches and the box are emptied after the per-service resets have finished, so those
    // still find their stored data.
    co_await CacheService::wipeAll();
    co_await HiveDB::instance().wipeAccountData();
    if (!self)
        co_return;
    m_profile.reset();
    m_isPasswordRecovery = false;
    clearNotificationsSafely();
}

QCoro::Task<> AuthGuardProvider::refresh()
{
    if (!m_auth)
        co_return;
    QPointer<AuthGuardProvider> self = this;
    // Takes over the client's answer without the edge work: a user found signed out here loses the
    // profile and the reminders, but no cache is wiped.
    m_isLoggedIn = m_auth->isLoggedIn();
    if (m_isLoggedIn && isGuardianAccount()) {
        m_profile.reset();
    } else if (m_isLoggedIn) {
        // An exception from here reaches the caller before changed() is sent;
        // reloadAfterSuspension() catches it.
        auto profile = co_await UserProfileService::instance().refresh();
        if (!self)
            co_return;
        m_profile = profile;
        co_await ignoringErrors(syncAgeSafely(), "age sync");
        co_await GuardianStatusService::instance().refresh(true);
        if (self)
            syncNotificationsSafely(m_profile);
    } else {
        clearNotificationsSafely();
        m_profile.reset();
    }
    if (self)
        Q_EMIT changed();
}

QCoro::Task<> AuthGuardProvider::markOnboardingComplete()
{
    QPointer<AuthGuardProvider> self = this;
    // The service goes first: if it throws, the guard's copy stays as it was.
    co_await UserProfileService::instance().markOnboardingComplete();
    if (!self)
        co_return;
    if (m_profile) {
        // The guard's own copy must change too, or getInitialRoute() would keep answering
        // /onboarding.
        m_profile = m_profile->copyWith({.onboardingCompleted = true,
                                         .onboardingCompletedAt = Clock::now().toLocalTime()});
    }
    Q_EMIT changed();
}

QCoro::Task<> AuthGuardProvider::prepareRecoveredSession()
{
    // Call this before clearPasswordRecovery(), since it does nothing once the flag is down. It
    // sends no changed() itself; lowering the flag does.
    if (!m_auth || !m_isPasswordRecovery)
        co_return;
    const auto user = m_auth->currentUser();
    if (!user)
        co_return;
    try {
        co_await prepareSignIn(user->id, isGuardianUser(user));
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "⚠️ preparing the recovered session failed part-way:" << e.what();
    }
}

void AuthGuardProvider::clearPasswordRecovery()
{
    if (!m_isPasswordRecovery)
        return;
    m_isPasswordRecovery = false;
    Q_EMIT changed();
}

void AuthGuardProvider::onAccountStatusChanged()
{
    const bool suspended = AccountStatusService::instance().isSuspended();
    // An unchanged status is ignored, so a repeated report neither clears the reminders again nor
    // starts another reload.
    if (suspended == m_isSuspended)
        return;
    m_isSuspended = suspended;
    if (suspended)
        clearNotificationsSafely();
    else if (m_isLoggedIn)
        fireAndForget(reloadAfterSuspension(), "reload after suspension");
}

QCoro::Task<> AuthGuardProvider::reloadAfterSuspension()
{
    try {
        // Both calls share one try, so a failed refresh also skips the streak.
        co_await refresh();
        (void)co_await StreakService::instance().initializeOnSplash();
    } catch (const std::exception &e) {
        qCWarning(lcSession) << "⚠️ reload after the suspension ended failed:" << e.what();
    }
}

void AuthGuardProvider::onGuardianStatusChanged()
{
    UsageTracker::instance().sync();
    const bool allowed = GuardianStatusService::instance().remindersAllowed();
    // The first report is only remembered: none to true syncs nothing, true to false does. Without
    // a profile there is nothing to sync for.
    if (m_lastRemindersAllowed && *m_lastRemindersAllowed != allowed && m_profile)
        syncNotificationsSafely(m_profile);
    m_lastRemindersAllowed = allowed;
}

QString AuthGuardProvider::getInitialRoute()
{
    // The order decides: a recovery also counts as signed in, so it must be tested before the
    // other cases.
    if (m_isPasswordRecovery)
        return QStringLiteral("/reset-password");
    if (!m_isLoggedIn)
        return m_presentationSeen ? QStringLiteral("/auth") : QStringLiteral("/presentation");
    if (isGuardianAccount()) {
        // A pending link outside /responsavel is taken here but not followed.
        const auto link = m_pending.consume();
        return link && link->startsWith(QLatin1String("/responsavel")) ? *link : QStringLiteral("/responsavel");
    }
    // Returns without touching the pending link, which therefore waits until the onboarding is
    // complete.
    if (!m_profile || !m_profile->onboardingCompleted)
        return QStringLiteral("/onboarding");
    return m_pending.consume().value_or(QStringLiteral("/hoje"));
}

void AuthGuardProvider::setStateForTests(const State &state)
{
    m_isInitialized = state.isInitialized;
    // Follows isInitialized so that waitUntilInitialized() returns at once in a test that starts
    // initialised. m_isSuspended and the pending link are left as they are.
    m_initDone = state.isInitialized;
    m_isLoggedIn = state.isLoggedIn;
    m_isPasswordRecovery = state.isPasswordRecovery;
    m_presentationSeen = state.presentationSeen;
    m_profile = state.profile;
    m_guardianOverride = state.isGuardianAccount;
    m_ageOverride = state.ageBracket;
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_auth_guard_provider.cpp"
