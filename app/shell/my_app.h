#pragma once
// The application root: wraps the routed page in the four application-wide overlays,
// clears the ranking and league caches when the user's numbers change, retries pending
// timer uploads, and refreshes the service gates when the application returns to the
// foreground.

#include "core/user/guardian/app_lifecycle_state.h"
#include "core/user/models/user_profile.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

// What the root starts; the defaults call the real services, tests record the calls.
struct RootHooks {
    std::function<void(std::function<void(const UserProfile &)>)> addNumbersChangedHook;
    std::function<QCoro::Task<>()> clearRankingCache;
    std::function<QCoro::Task<>()> clearLeagueCache;
    std::function<QCoro::Task<>()> retryPendingUploads; // on a new TimerSyncService each time
    // A timer that ran when Kelvra last closed, told to the running-timer signal at start.
    std::function<QCoro::Task<>()> announceStoredTimer;
    std::function<QCoro::Task<>()> refreshMaintenance;
    std::function<QCoro::Task<>()> refreshAccountStatus;
    std::function<QCoro::Task<>()> profileResumed;
    std::function<QWidget *()> buildPage; // the routed page; null gives an empty box

    [[nodiscard]] static RootHooks defaults();
};

class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(RootHooks hooks = RootHooks::defaults(), QWidget *parent = nullptr);

    // Only a return to the foreground acts; every other state does nothing.
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    // The outermost overlay (the maintenance banner); the routed page is four levels in.
    [[nodiscard]] QWidget *overlays() const { return m_overlays; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onLifecycleState(AppLifecycleState state);

    RootHooks m_hooks;
    QPointer<QWidget> m_overlays;
    AppLifecycleState m_lastState;
    bool m_seenActive = false;
};

} // namespace kelvra
