/*
 * Holds the navigator key, session guard, refresh source and router as singletons created on first
 * use. Building the router creates the guard, wires the change signals of the guard and four
 * services into the refresh source, and installs a redirect that gathers fresh inputs on each run.
 * The router is given a raw pointer to the refresh source, which listens to the guard, so they are
 * torn down in the reverse order of creation. The exists functions only test a pointer and create
 * nothing.
 */
#include "core/router/app_router.h"

#include <memory>

namespace kelvra {

namespace {
std::unique_ptr<NavigatorKey> g_navigatorKey;
}

void NavigatorKey::attach(QWidget *navigator)
{
    // Stored before the signal, so a slot that reads currentWidget() already finds the new
    // navigator.
    m_navigator = navigator;
    Q_EMIT attached();
}

NavigatorKey &navigatorKey()
{
    if (!g_navigatorKey)
        g_navigatorKey = std::make_unique<NavigatorKey>();
    return *g_navigatorKey;
}

bool navigatorKeyExists()
{
    return g_navigatorKey != nullptr;
}

} // namespace kelvra

// ---- the guard and the router --------------------------------------------------------

#include "core/router/app_redirect.h"
#include "core/router/route_table.h"
#include "core/router/default_transition.h"
#include "core/services/account_status_service.h"
#include "core/services/maintenance_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "platform/router/refresh_listenable.h"
#include "platform/router/router.h"

namespace kelvra {

namespace {
// Declared in dependency order: at exit statics are destroyed in reverse, so the router goes first
// and the guard last.
std::unique_ptr<AuthGuardProvider> g_guard;
std::unique_ptr<RefreshListenable> g_refresh;
std::unique_ptr<Router> g_router;
} // namespace

AuthGuardProvider &authGuardProvider()
{
    if (!g_guard)
        g_guard = std::make_unique<AuthGuardProvider>();
    return *g_guard;
}

bool authGuardProviderExists()
{
    return g_guard != nullptr;
}

RedirectInputs currentRedirectInputs()
{
    AuthGuardProvider &guard = authGuardProvider();
    RedirectInputs in;
    in.isInitialized = guard.isInitialized();
    in.isLoggedIn = guard.isLoggedIn();
    in.isPasswordRecovery = guard.isPasswordRecovery();
    in.presentationSeen = guard.presentationSeen();
    in.hasProfile = guard.profile().has_value();
    // The profile may be absent; && keeps a missing one from being dereferenced and yields false.
    in.onboardingCompleted = guard.profile() && guard.profile()->onboardingCompleted;
    in.isGuardianUser = guard.isGuardianAccount();
    in.ageBracket = guard.ageBracket();
    in.fullyDown = MaintenanceService::instance().isFullyDown();
    // Unlike the copied flags, this asks the service at the moment a rule calls it.
    in.featureDown = [](MaintenanceFeature f) { return MaintenanceService::instance().isFeatureDown(f); };
    in.suspended = AccountStatusService::instance().isSuspended();
    in.usageBlocked = UsageTracker::instance().blocked();
    in.aiAllowed = GuardianStatusService::instance().aiAllowed();
    return in;
}

QString unmatchedLocation()
{
    AuthGuardProvider &guard = authGuardProvider();
    // Until the guard is ready its initial route is not asked for; the answer is the splash at
    // "/".
    if (!guard.isInitialized())
        return QStringLiteral("/");
    (void)guard.consumePendingDeepLink(); // discarded: the initial route decides
    return guard.getInitialRoute();
}

Router &appRouter()
{
    if (g_router)
        return *g_router;
    AuthGuardProvider &guard = authGuardProvider();
    g_refresh = std::make_unique<RefreshListenable>();
    g_refresh->listen(&guard, &AuthGuardProvider::changed);
    g_refresh->listen(&MaintenanceService::instance(), &MaintenanceService::changed);
    g_refresh->listen(&AccountStatusService::instance(), &AccountStatusService::changed);
    g_refresh->listen(&GuardianStatusService::instance(), &GuardianStatusService::changed);
    g_refresh->listen(&UsageTracker::instance(), &UsageTracker::blockedChanged);

    RouterConfig config;
    config.routes = appRoutes();
    config.redirect = [](const RouteState &state) {
        return appRedirect(state.location, currentRedirectInputs(), authGuardProvider().pendingSlot());
    };
    config.onUnmatched = [](const RouteState &) { return unmatchedLocation(); };
    config.refresh = g_refresh.get();
    config.initialLocation = QStringLiteral("/");
    config.defaultTransition = defaultTransition();
    g_router = std::make_unique<Router>(std::move(config));
    return *g_router;
}

bool appRouterExists()
{
    return g_router != nullptr;
}

void resetAppRouterForTests()
{
    // Router first, as it was given a pointer to the refresh source; the navigator key is kept.
    g_router.reset();
    g_refresh.reset();
    g_guard.reset();
}

} // namespace kelvra

#include "moc_app_router.cpp"
