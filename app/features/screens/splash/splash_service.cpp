/*
 * Chooses the start route by running the maintenance check beside the wait for the session guard,
 * then testing the outcomes in order of priority. Full downtime wins over everything, then a guard
 * that is not ready, then a suspended account; otherwise the guard names the route. The
 * collaborators come in through Deps, so they can be replaced.
 */
#include "features/screens/splash/splash_service.h"

#include "core/router/app_router.h"
#include "core/services/account_status_service.h"
#include "core/services/maintenance_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/streak/streak_service.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QPointer>

namespace kelvra {

SplashService::Deps SplashService::Deps::defaults()
{
    Deps d;
    d.guard = &authGuardProvider();
    d.maintenanceOnSplash = [] { return MaintenanceService::instance().initializeOnSplash(); };
    d.fullyDown = [] { return MaintenanceService::instance().isFullyDown(); };
    d.suspended = [] { return AccountStatusService::instance().isSuspended(); };
    d.isGuardianUser = [] { return authGuardProvider().isGuardianAccount(); };
    d.streakOnSplash = []() -> QCoro::Task<> { (void)co_await StreakService::instance().initializeOnSplash(); };
    d.hydrateAchievementNotices = [] { return AchievementService::instance().hydratePendingNotifications(); };
    return d;
}

QCoro::Task<QString> SplashService::initialize()
{
    const Deps d = m_deps; // a copy: the service may go away while this runs
    // The guard may be destroyed during any suspension, so it is held weakly and tested again
    // after each wait.
    QPointer<AuthGuardProvider> guard = d.guard;
    // 1. Maintenance starts now and runs beside the guard wait.
    auto maintenance = std::make_shared<detail::Outcome<void>>();
    fireAndForget(detail::settleInto<void>(d.maintenanceOnSplash(), maintenance), "maintenance on splash");

    // 2. The guard, for at most the timeout; running out is no error.
    QElapsedTimer waited;
    waited.start();
    // The signal can fire before the guard is initialized, so the state is checked again and only
    // the remaining time is waited: after 4000 of 10000 ms, at most 6000 more.
    while (guard && !guard->isInitialized()) {
        const qint64 left = d.guardTimeout.count() - waited.elapsed();
        if (left <= 0)
            break;
        (void)co_await waitForSignal(guard.data(), &AuthGuardProvider::changed, std::chrono::milliseconds(left));
    }
    // 3. The maintenance status bounds itself.
    if (!maintenance->done)
        (void)co_await waitForSignal(&maintenance->notifier, &AsyncNotifier::finished);

    if (d.fullyDown())
        co_return QStringLiteral("/manutencao");
    if (!guard || !guard->isInitialized())
        co_return QStringLiteral("/auth");
    if (guard->isLoggedIn() && d.suspended())
        co_return QStringLiteral("/conta-suspensa");
    if (guard->isLoggedIn() && !d.isGuardianUser()) {
        // The streak is awaited and so delays the route, while the notices run on their own.
        co_await ignoringErrors(d.streakOnSplash(), "streak on splash");
        fireAndForget(ignoringErrors(d.hydrateAchievementNotices(), "achievement notices"), "achievement notices");
    }
    if (!guard)
        co_return QStringLiteral("/auth");
    co_return guard->getInitialRoute();
}

} // namespace kelvra
