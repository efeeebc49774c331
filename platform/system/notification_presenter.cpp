#include "platform/system/notification_presenter.h"

#include "platform/async/log_categories.h"
#include "platform/system/freedesktop_notification_presenter.h"

#include <QDebug>

namespace kelvra::system {

NotificationPresenter &NotificationPresenter::desktop()
{
    static NotificationPresenter *chosen = [] () -> NotificationPresenter * {
        if (FreedesktopNotificationPresenter::serviceAvailable())
            return new FreedesktopNotificationPresenter();
        qCWarning(lcSystem) << "⚠️ no desktop notification service answers; notifications are off for this run";
        return new InertNotificationPresenter();
    }();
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
