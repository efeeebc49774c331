#include "shell/my_app.h"

#include "core/router/app_router.h"
#include "core/services/account_status_service.h"
#include "core/services/maintenance_service.h"
#include "core/services/store_write_notice.h"
#include "core/supabase/backend_check.h"
#include "core/theme/app_theme.h"
#include "core/user/age/age_unlock_overlay.h"
#include "core/user/services/user_profile_service.h"
#include "features/user/achievements/level_up_overlay.h"
#include "features/pages/liga/league_service.h"
#include "features/screens/maintenance/maintenance_countdown_banner.h"
#include "core/services/ranking/ranking_service.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/widgets/running_timer_pill_host.h"
#include "features/user/achievements/achievement_unlock_overlay.h"
#include "platform/async/async.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QGuiApplication>
#include <QPainter>

namespace kelvra {

RootHooks RootHooks::defaults()
{
    RootHooks h;
    h.addNumbersChangedHook = [](std::function<void(const UserProfile &)> listener) {
        UserProfileService::instance().addNumbersChangedHook(std::move(listener));
    };
    h.clearRankingCache = [] { return RankingService::clearCache(); };
    h.clearLeagueCache = [] { return LeagueService::clearCache(); };
    h.retryPendingUploads = []() -> QCoro::Task<> {
        TimerSyncService sync;
        co_await sync.retryPendingUploads();
    };
    h.announceStoredTimer = [] { return TimerBeacon::instance().adoptStoredRun(); };
    h.refreshMaintenance = [] { return MaintenanceService::instance().refresh(); };
    h.refreshAccountStatus = [] { return AccountStatusService::instance().refresh(); };
    h.profileResumed = [] { return UserProfileService::instance().onAppResumed(); };
    h.buildPage = []() -> QWidget * {
        // The first read of the router here also creates the session guard.
        auto *navigator = new Navigator(&appRouter());
        navigatorKey().attach(navigator);
        return navigator;
    };
    return h;
}

MyApp::MyApp(RootHooks hooks, QWidget *parent)
    : QWidget(parent), m_hooks(std::move(hooks)),
      m_lastState(lifecycleStateFor(QGuiApplication::applicationState()).value_or(AppLifecycleState::inactive))
{
    setAccessibleName(QStringLiteral("Kelvra"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    // 1. Lifecycle observer: the application's states, the machine's sleep and wake.
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &MyApp::onLifecycleState);

    // 2. The user's numbers moved: rankings and leagues are stale. The root lives as long
    // as the process, so the listener needs no context guard.
    auto clearRanking = m_hooks.clearRankingCache;
    auto clearLeague = m_hooks.clearLeagueCache;
    m_hooks.addNumbersChangedHook([clearRanking, clearLeague](const UserProfile &) {
        fireAndForget(clearRanking(), "RankingService.clearCache");
        fireAndForget(clearLeague(), "LeagueService.clearCache");
    });

    // 3. Uploads left over from an earlier run, and its timer if one was running: the pill
    // shows on the first page, before the timer page is ever opened.
    fireAndForget(m_hooks.retryPendingUploads(), "retryPendingUploads");
    if (m_hooks.announceStoredTimer)
        fireAndForget(m_hooks.announceStoredTimer(), "TimerBeacon.adoptStoredRun");

    // 4. A store that cannot write (a full disk) is told once; the application goes on.
    StoreWriteNotice::install(this);
    // 5. A backend chosen with a wrong address or key is told at once, not as "Tente novamente".
    BackendCheck::checkAfterStart(this);

    // Outermost first: maintenance banner, age unlock, level-up, achievement toasts, the
    // running-timer pill, page.
    auto *page = new AchievementUnlockOverlay(new RunningTimerPillHost(m_hooks.buildPage()));
    auto *levelUp = new LevelUpOverlay(page);
    auto *age = new AgeUnlockOverlay(levelUp);
    m_overlays = new MaintenanceCountdownBanner(age, this);
}

void MyApp::onLifecycleState(AppLifecycleState state)
{
    // The first activation is the start itself, not a return to the foreground.
    const bool resumed = state == AppLifecycleState::resumed && m_lastState != AppLifecycleState::resumed && m_seenActive;
    if (state == AppLifecycleState::resumed)
        m_seenActive = true;
    m_lastState = state;
    if (resumed)
        didChangeAppLifecycleState(Qt::ApplicationActive);
}

void MyApp::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    fireAndForget(m_hooks.refreshMaintenance(), "MaintenanceService.refresh");
    fireAndForget(m_hooks.refreshAccountStatus(), "AccountStatusService.refresh");
    fireAndForget(m_hooks.profileResumed(), "UserProfileService.onAppResumed");
    fireAndForget(m_hooks.retryPendingUploads(), "retryPendingUploads");
}

void MyApp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppPalette::page));
}

void MyApp::resizeEvent(QResizeEvent *)
{
    if (m_overlays)
        m_overlays->setGeometry(rect());
}

} // namespace kelvra

#include "moc_my_app.cpp"
