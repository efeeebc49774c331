#pragma once
// The focus history's state: the chosen period and activity filter, the dashboard of that
// query with its loading, stale and error flags, the advanced analytics of the same range
// and the paged list of the student's sessions in it. changed() follows every change the
// screen shows; nothing is sent after dispose().
//
// Each load sequence takes a new request number; every step that awaited checks it and
// the disposed flag before it writes, so an answer of a superseded sequence is dropped
// (requests in flight are not cancelled). The screen owns one controller while it is open.

#include "core/db/timer_session_entry.h"
#include "features/screens/timer/history/models/history_period.h"
#include "features/screens/timer/models/advanced_timer_analytics.h"
#include "features/screens/timer/models/focus_dashboard.h"
#include "features/screens/timer/services/timer_supabase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class TimerSource;

struct HistoryControllerDeps {
    std::shared_ptr<TimerSyncService> sync;           // a default one when null
    std::shared_ptr<TimerSupabaseService> remote;     // a default one when null
    TimerSource *timers = nullptr;                    // the app's clock when null (the 900 ms wait)
    std::function<QCoro::Task<>()> loadActivities{};  // UserActivityService's load when unset
};

class HistoryController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 25;
    static constexpr int kDeviceCap = 200;
    static constexpr std::chrono::milliseconds kReloadAfterDelete{900};
    static inline const QString kLoadError = QStringLiteral("Não deu para carregar o painel. Confira a conexão.");

    explicit HistoryController(HistoryControllerDeps deps = {}, QObject *parent = nullptr);
    ~HistoryController() override;

    [[nodiscard]] HistoryPeriod period() const { return m_period; }
    [[nodiscard]] const std::optional<QString> &activity() const { return m_activity; }
    [[nodiscard]] const std::optional<FocusDashboard> &dashboard() const { return m_dashboard; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool stale() const { return m_stale; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<AdvancedTimerAnalytics> &analytics() const { return m_analytics; }
    [[nodiscard]] bool analyticsPending() const { return m_analyticsPending; }
    [[nodiscard]] const std::vector<TimerSessionEntry> &sessions() const { return m_sessions; }
    [[nodiscard]] std::optional<qint64> totalSessions() const { return m_totalSessions; }
    [[nodiscard]] bool hasMoreSessions() const { return m_hasMoreSessions; }
    [[nodiscard]] bool sessionsFromDevice() const { return m_sessionsFromDevice; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool disposed() const { return m_disposed; }
    [[nodiscard]] int requestNumber() const { return m_request; }

    // Built anew at every call, from the current study day.
    [[nodiscard]] FocusDashboardQuery query() const;

    // The activities first (labels and colours), the upload queue's retry without waiting,
    // then the first load sequence.
    QCoro::Task<> init();
    void setPeriod(HistoryPeriod period);
    void setActivity(std::optional<QString> activity);
    QCoro::Task<> refresh();
    QCoro::Task<> loadMoreSessions();
    // Waits for the server (TimerSyncService::deleteSessionConfirmed): true once the
    // session is gone, and only then out of the list; false keeps everything.
    QCoro::Task<bool> deleteSession(TimerSessionEntry entry);
    void replaceInList(const TimerSessionEntry &entry);
    void dispose();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> show(FocusDashboardQuery query, bool force = false);
    QCoro::Task<> loadSessionsFirstPage(int request, FocusDashboardQuery query);
    QCoro::Task<> loadAnalytics(int request, FocusDashboardQuery query);
    QCoro::Task<> refreshDataOnly();
    QCoro::Task<> reloadAfterDelete();
    [[nodiscard]] bool current(int request) const { return !m_disposed && request == m_request; }
    void notify();

    std::shared_ptr<TimerSyncService> m_sync;
    std::shared_ptr<TimerSupabaseService> m_remote;
    TimerSource *m_timers = nullptr;
    std::function<QCoro::Task<>()> m_loadActivities;

    HistoryPeriod m_period = HistoryPeriod::month30;
    std::optional<QString> m_activity;
    std::optional<FocusDashboard> m_dashboard;
    bool m_loading = false;
    bool m_stale = false;
    std::optional<QString> m_error;
    std::optional<AdvancedTimerAnalytics> m_analytics;
    bool m_analyticsPending = true;
    std::vector<TimerSessionEntry> m_sessions;
    std::optional<qint64> m_totalSessions;
    bool m_hasMoreSessions = false;
    bool m_sessionsFromDevice = false;
    bool m_loadingMore = false;
    bool m_disposed = false;
    int m_request = 0;
    quint64 m_activitySeen = 0; // OwnNumbers::activityCount at the last follow-up
};

} // namespace kelvra
