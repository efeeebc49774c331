#pragma once
// Local notifications: channels and groups, immediate and scheduled delivery, buttons,
// payloads, listing and cancelling by id, permission and badge.
//
// The schedule is kept here, in a file of its own written whole or not at all
// (QSaveFile), and re-armed when the object is made; this process fires what falls due
// while it runs (nothing is delivered while the application is closed). A one-shot time
// that has already passed is dropped, not fired at once: arming a reminder for a moment
// gone by must not pop it up. Weekly entries come back the next week. Wall-clock times
// are turned into instants in the scheduler's zone at each firing, so a reminder at
// 20:00 stays at 20:00 across a daylight-saving change.
//
// "Now" is kelvra::Clock; tests fix it, advance it and call fireDue().

#include "platform/system/notification_content.h"
#include "platform/system/notification_presenter.h"
#include "platform/system/notification_schedule.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>
#include <map>
#include <optional>

namespace kelvra::system {

class LocalNotifications : public QObject {
    Q_OBJECT
public:
    // The longest the due check sleeps, so a changed system clock or a resumed machine
    // is noticed within it.
    static constexpr int kMaxSleepMs = 60'000;

    LocalNotifications(NotificationPresenter &presenter, QString scheduleFile,
                       QTimeZone zone = QTimeZone::systemTimeZone(), QObject *parent = nullptr);

    ~LocalNotifications() override;

    // Declares the channels and groups (kept in the given order) and the default icon.
    void initialize(const QString &defaultIcon, QList<NotificationChannel> channels,
                    QList<NotificationChannelGroup> groups, bool debug = false);
    [[nodiscard]] const QList<NotificationChannel> &channels() const { return m_channels; }
    [[nodiscard]] const QList<NotificationChannelGroup> &groups() const { return m_groups; }
    [[nodiscard]] const QString &defaultIcon() const { return m_defaultIcon; }
    [[nodiscard]] bool debug() const { return m_debug; }

    // Shows the notification now, or schedules it. False (and nothing kept) for an
    // undeclared channel or a one-shot time already past. Scheduling an id again
    // replaces its entry.
    bool create(const NotificationContent &content, const std::optional<NotificationSchedule> &schedule = std::nullopt);

    // Ids with an entry in the schedule, ascending.
    [[nodiscard]] QList<int> scheduledIds() const;
    [[nodiscard]] bool isScheduled(int id) const { return m_entries.count(id) > 0; }
    [[nodiscard]] std::optional<NotificationContent> scheduledContent(int id) const;
    [[nodiscard]] std::optional<NotificationSchedule> scheduleOf(int id) const;
    [[nodiscard]] std::optional<QDateTime> nextFiringOf(int id) const;

    // Stops the schedule and removes what is shown.
    void cancel(int id);
    void cancelSchedule(int id);
    void dismiss(int id);

    [[nodiscard]] bool isAllowed();
    bool requestPermission();
    [[nodiscard]] bool hasService();
    void setBadge(int count);

    // Shows every entry due by now; one-shots leave the schedule, weekly ones move on.
    void fireDue();

    // Writes pending changes of the schedule now; they are otherwise written together on
    // the next turn of the event loop (a sync changes dozens of entries at once).
    void flush();

    [[nodiscard]] NotificationPresenter &presenter() const { return *m_presenter; }
    [[nodiscard]] const QString &scheduleFile() const { return m_file; }

Q_SIGNALS:
    void created(int id);
    void displayed(int id);
    void actionReceived(const kelvra::system::NotificationAction &action);
    void dismissReceived(const kelvra::system::NotificationAction &action);

private:
    struct Entry {
        NotificationContent content;
        NotificationSchedule schedule;
        QDateTime next; // UTC
    };

    [[nodiscard]] const NotificationChannel *channel(const QString &key) const;
    void display(const NotificationContent &content);
    void load();
    void save() const;
    void scheduleSave();
    void arm();
    void onActivated(int id, const QString &buttonKey);
    void onDismissed(int id);

    QPointer<NotificationPresenter> m_presenter;
    QString m_file;
    QTimeZone m_zone;
    QString m_defaultIcon;
    bool m_debug = false;
    QList<NotificationChannel> m_channels;
    QList<NotificationChannelGroup> m_groups;
    std::map<int, Entry> m_entries;
    QHash<int, NotificationContent> m_shown;
    QTimer m_timer;
    QTimer m_saveTimer;
    bool m_dirty = false;
};

} // namespace kelvra::system
