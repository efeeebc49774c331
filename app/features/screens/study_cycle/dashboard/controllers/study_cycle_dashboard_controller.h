#pragma once
// The state of the cycle dashboard screen: the chosen range and group, the dashboard on
// display with the range and group it is of, and the loading, stale and error marks.
// bootstrap shows the stored snapshot at once and refreshes quietly behind it (visibly
// when there is none). Every refresh carries a number; only the latest one may change
// anything, and nothing changes after dispose().
//
// A dashboard of another range or group than the chosen one stays on screen while the
// new choice loads; when that load answers nothing (or fails), it goes, so one range's
// figures are never shown, or exported, under another's name.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

class StudyCycleDashboardController : public QObject {
    Q_OBJECT
public:
    static inline const QString kLoadFailed = QStringLiteral("Não foi possível carregar o painel. Tente novamente.");

    StudyCycleDashboardController(std::optional<QString> groupId, DashboardRange range, QObject *parent = nullptr);

    [[nodiscard]] DashboardRange range() const { return m_range; }
    [[nodiscard]] const std::optional<QString> &groupId() const { return m_groupId; }
    [[nodiscard]] const std::optional<StudyCycleDashboard> &dashboard() const { return m_dashboard; }
    // The range and group the dashboard on display is of (the chosen ones once it loaded).
    [[nodiscard]] DashboardRange dashboardRange() const { return m_shownRange; }
    [[nodiscard]] const std::optional<QString> &dashboardGroupId() const { return m_shownGroup; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool stale() const { return m_stale; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] int requestCount() const { return m_request; }
    [[nodiscard]] bool disposed() const { return m_disposed; }

    void bootstrap();
    QCoro::Task<> refresh(bool force = false, bool silent = false);
    QCoro::Task<> setRange(DashboardRange range);
    QCoro::Task<> setGroup(std::optional<QString> groupId);
    void dispose();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] bool current(int request) const { return !m_disposed && request == m_request; }
    [[nodiscard]] bool showsChoice() const { return m_shownRange == m_range && m_shownGroup == m_groupId; }
    // The snapshot of the current choice onto the screen; whether there was one.
    bool showCached();
    void notify();

    DashboardRange m_range;
    std::optional<QString> m_groupId;
    std::optional<StudyCycleDashboard> m_dashboard;
    DashboardRange m_shownRange;
    std::optional<QString> m_shownGroup;
    bool m_loading = false;
    bool m_stale = false;
    std::optional<QString> m_error;
    int m_request = 0;
    bool m_disposed = false;
};

} // namespace kelvra
