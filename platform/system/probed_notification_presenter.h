#pragma once
// The desktop's presenter, chosen by a probe that may block (the session bus, a service
// that is slow to be activated): the probe runs on a worker thread from construction, so
// the window never waits on it. Until the choice is made, calls that only act (show,
// remove, setBadge) are kept and replayed in order; questions (permissionGranted,
// requestPermission) wait for the probe. The chosen presenter is made on the interface
// thread, as soon as the probe ends or when a question needs it.

#include "platform/system/notification_presenter.h"

#include <QFuture>
#include <QFutureWatcher>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra::system {

class ProbedNotificationPresenter final : public NotificationPresenter {
    Q_OBJECT
public:
    using Probe = std::function<bool()>;
    // available: the presenter to use when the probe answers true; otherwise the inert one.
    using Factory = std::function<std::unique_ptr<NotificationPresenter>()>;
    ProbedNotificationPresenter(Probe probe, Factory available, QObject *parent = nullptr);
    ~ProbedNotificationPresenter() override;

    // The chosen back end's name, or "undecided" while the probe runs.
    [[nodiscard]] QString backEndName() const override;
    void show(const NotificationContent &content, const NotificationChannel &channel, const QString &defaultIcon) override;
    void remove(int id) override;
    bool permissionGranted() override;
    bool requestPermission() override;
    bool hasService() override;
    void setBadge(int count) override;

    [[nodiscard]] bool decided() const { return m_chosen != nullptr; }

private:
    NotificationPresenter &choose();
    void actOrKeep(std::function<void(NotificationPresenter &)> act);

    QFuture<bool> m_probe;
    QFutureWatcher<bool> m_watcher;
    Factory m_available;
    std::unique_ptr<NotificationPresenter> m_chosen;
    std::vector<std::function<void(NotificationPresenter &)>> m_kept;
};

} // namespace kelvra::system
