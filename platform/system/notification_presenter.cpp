#include "platform/system/notification_presenter.h"

#include "platform/async/log_categories.h"
#include "platform/system/freedesktop_notification_presenter.h"
#include "platform/system/probed_notification_presenter.h"

#include <QDebug>

namespace kelvra::system {

NotificationPresenter &NotificationPresenter::desktop()
{
    // Asking the session bus takes a connection and a call or two (a launch of the bus
    // where none runs): the question is asked off the interface thread.
    static NotificationPresenter *chosen = new ProbedNotificationPresenter(
        [] { return FreedesktopNotificationPresenter::serviceAvailable(); },
        [] { return std::make_unique<FreedesktopNotificationPresenter>(); });
    return *chosen;
}

void RecordingNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &,
                                          const QString &)
{
    shown.append(content);
    visible.insert(content.id);
}

void RecordingNotificationPresenter::remove(int id)
{
    removed.append(id);
    visible.remove(id);
}

bool RecordingNotificationPresenter::permissionGranted()
{
    ++permissionQueries;
    return allowed;
}

bool RecordingNotificationPresenter::requestPermission()
{
    ++permissionRequests;
    if (grantsOnRequest)
        allowed = true;
    return allowed;
}

void RecordingNotificationPresenter::close(int id)
{
    visible.remove(id);
    Q_EMIT dismissed(id);
}

} // namespace kelvra::system

#include "moc_notification_presenter.cpp"
