#pragma once
// The announcements page's state: the list (newest first), the status, the error text,
// the refreshing flag, the selected record and the seconds until the refresh throttle lets
// the next one through. init shows the cached copy at once and refreshes behind it; only
// refresh writes the throttle's stamp. A fetch that ends after dispose still writes the
// cached copy but changes nothing on show.

#include "core/services/cache_service.h"
#include "features/screens/announcements/models/announcement_model.h"
#include "features/screens/announcements/services/announcements_service.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

enum class AnnouncementsStatus { loading, success, error };

class AnnouncementsController : public QObject {
    Q_OBJECT
public:
    explicit AnnouncementsController(QObject *parent = nullptr);
    ~AnnouncementsController() override;

    QCoro::Task<> init();
    // True when a refresh ran, false when the throttle refused it (then secondsLeft is set).
    QCoro::Task<bool> refresh();
    QCoro::Task<> retry();
    void select(const AnnouncementModel &announcement);
    // From now on nothing notifies and nothing on show changes.
    void dispose();

    [[nodiscard]] const QList<AnnouncementModel> &announcements() const { return m_announcements; }
    [[nodiscard]] AnnouncementsStatus status() const { return m_status; }
    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_error; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] const std::optional<AnnouncementModel> &selected() const { return m_selected; }
    [[nodiscard]] qint64 secondsLeft() const { return m_secondsLeft; }
    [[nodiscard]] bool isEmpty() const { return m_announcements.isEmpty() && m_status == AnnouncementsStatus::success; }

Q_SIGNALS:
    void changed();

private:
    // Shared with the coroutines, which may outlive the controller.
    struct State;
    QCoro::Task<> fetchFromRemote(bool silent);
    void notify();

    std::shared_ptr<State> m_state;
    QList<AnnouncementModel> m_announcements;
    AnnouncementsStatus m_status = AnnouncementsStatus::loading;
    std::optional<QString> m_error;
    bool m_refreshing = false;
    std::optional<AnnouncementModel> m_selected;
    qint64 m_secondsLeft = 0;
};

} // namespace kelvra
