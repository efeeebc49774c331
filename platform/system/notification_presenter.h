#pragma once
// The back end that puts a notification on the screen now and reports what the user did
// with it. Scheduling is not its business (LocalNotifications keeps the schedule and
// calls show() when an entry falls due).
//
// Back ends: the desktop's notification service (freedesktop_notification_presenter.h),
// an inert one where no service answers, and a recording one for tests. The seam's
// desktop() picks the first that can work here, asking on a worker thread
// (probed_notification_presenter.h).

#include "platform/system/notification_content.h"
#include "platform/system/seam.h"

#include <QList>
#include <QObject>
#include <QSet>

namespace kelvra::system {

class NotificationPresenter : public QObject, public Seam<NotificationPresenter> {
    Q_OBJECT
public:
    using QObject::QObject;

    // A name for diagnostics ("freedesktop", "inert", "recording").
    [[nodiscard]] virtual QString backEndName() const = 0;
    virtual void show(const NotificationContent &content, const NotificationChannel &channel,
                      const QString &defaultIcon) = 0;
    // Removes a shown notification; nothing when it is not shown.
    virtual void remove(int id) = 0;
    [[nodiscard]] virtual bool permissionGranted() = 0;
    // Asks the user where the system has such a question; the answer afterwards.
    virtual bool requestPermission() = 0;
    // Whether this machine has anything that can show a notification at all (false: no
    // permission to ask for, and none to give in the system's settings).
    [[nodiscard]] virtual bool hasService() { return true; }
    virtual void setBadge(int count) = 0;

    // The freedesktop service when one answers on the session bus, else the inert one.
    [[nodiscard]] static NotificationPresenter &desktop();

Q_SIGNALS:
    // buttonKey is empty for a tap on the body.
    void activated(int id, const QString &buttonKey);
    // The user closed the notification without acting on it.
    void dismissed(int id);
};

// Shows nothing and reports notifications as not allowed, so reminders are not armed
// on a machine that cannot deliver them.
class InertNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    using NotificationPresenter::NotificationPresenter;
    [[nodiscard]] QString backEndName() const override { return QStringLiteral("inert"); }
    void show(const NotificationContent &, const NotificationChannel &, const QString &) override {}
    void remove(int) override {}
    bool permissionGranted() override { return false; }
    bool requestPermission() override { return false; }
    bool hasService() override { return false; }
    void setBadge(int) override {}
};

// For tests: writes down everything and lets the test act as the user.
class RecordingNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    using NotificationPresenter::NotificationPresenter;
    [[nodiscard]] QString backEndName() const override { return QStringLiteral("recording"); }
    void show(const NotificationContent &content, const NotificationChannel &channel, const QString &defaultIcon) override;
    void remove(int id) override;
    bool permissionGranted() override;
    bool requestPermission() override;
    bool hasService() override { return service; }
    void setBadge(int count) override { badges.append(count); }

    // The user's side.
    void tap(int id) { Q_EMIT activated(id, {}); }
    void press(int id, const QString &buttonKey) { Q_EMIT activated(id, buttonKey); }
    void close(int id);

    QList<NotificationContent> shown; // in order
    QSet<int> visible;                // shown and not removed
    QList<int> removed;               // in order
    QList<int> badges;                // every badge set, in order
    int permissionQueries = 0;
    int permissionRequests = 0;
    bool allowed = true;
    bool grantsOnRequest = true;
    bool service = true;
};

} // namespace kelvra::system
