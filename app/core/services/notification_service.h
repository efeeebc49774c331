#pragma once
// The one owner of local notifications: declares the channels and groups at start-up,
// routes a tapped notification (or its button) to its page through the router, keeps
// the badge at zero and asks once per installation for permission.
//
// The back end is the system seam's (NotificationPresenter::current()): the desktop's
// notification service, an inert one when none answers (start-up goes on), or the
// recording one a test installs before init().

#include "platform/system/local_notifications.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>

namespace kelvra {

class NavigatorKey;

class NotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr char kPermissionRequestedKey[] = "notif_permission_requested_v1";
    static constexpr char kScheduleFileName[] = "notification_schedule.json";
    static constexpr char kDefaultIcon[] = "resource://drawable/ic_notification";

    static NotificationService &instance();

    // Keeps the key, follows the application's state, declares the channels and groups
    // over the seam's back end, listens to it and clears the badge. Called again (tests),
    // it starts over with the back end installed now.
    static QCoro::Task<> init(NavigatorKey &navigatorKey);
    [[nodiscard]] bool initialized() const { return m_local != nullptr; }

    // The groups and channels, in declaration order.
    [[nodiscard]] static QList<system::NotificationChannelGroup> channelGroups();
    [[nodiscard]] static QList<system::NotificationChannel> channels();

    // Once per installation: asks for permission when notifications are not allowed yet.
    QCoro::Task<> requestPermissions();
    QCoro::Task<> clearAppBadge();
    // The routing of a tap or a button; a dismissal only clears the badge.
    QCoro::Task<> onActionReceived(system::NotificationAction action);

    // The path a payload's "action" leads to; empty for none.
    [[nodiscard]] static QString pathForAction(const QString &action);

    // Null before init(); reminders use it to schedule and cancel.
    [[nodiscard]] system::LocalNotifications *notifications() const { return m_local.get(); }

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<NavigatorKey> m_navigatorKey;
    std::unique_ptr<system::LocalNotifications> m_local;
    QMetaObject::Connection m_stateConnection;
};

} // namespace kelvra
