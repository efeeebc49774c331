#pragma once
// Reminders of followed calendar events: up to four local notifications at 08:00 on the
// days that matter for the event's type, on the channel "calendar_reminders", under the
// ids base … base + 3 of the calendar's range.
//
// An event's base is the hash of its id; when another followed event already holds that
// base (1,000 bases for every event there is), it takes the next free one, in steps of 4
// and wrapping inside the range. Bases given out are kept in "calendar_notif_bases" until
// the reminder is turned off, so re-scheduling and cancelling find them again.

#include "core/models/calendar_event.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <array>
#include <optional>

namespace kelvra {

namespace system {
class LocalNotifications;
}

struct CalendarReminderSlot {
    QDateTime time; // local
    QString title;
    QString body;
};

using CalendarReminderSlots = std::array<std::optional<CalendarReminderSlot>, 4>;

class CalendarNotificationService {
public:
    static constexpr char kChannel[] = "calendar_reminders";
    static constexpr char kBasesKey[] = "calendar_notif_bases";

    static CalendarNotificationService &instance();

    // Replaces whatever the event had scheduled; nothing at all without permission. A
    // notification that cannot be created does not stop the others.
    QCoro::Task<> scheduleEventNotifications(CalendarEvent event);
    // Cancels the event's four ids and gives its base back.
    QCoro::Task<> cancelEventNotifications(CalendarEvent event);
    QCoro::Task<bool> areNotificationsAllowed();
    // True at once when allowed; else asks the user, then tells the state afterwards.
    QCoro::Task<bool> requestPermission();
    // Whether this machine has a notification service at all.
    [[nodiscard]] bool hasNotificationService();
    // Every calendar reminder scheduled on this device (sign-out).
    static void cancelAll();

    // The hash base of an event id: 2000 + (FNV-1a over UTF-16, 31 bits, mod 1000) × 4.
    [[nodiscard]] static int hashBaseId(const QString &eventId);
    // The base the event's reminders are (or would be) scheduled under.
    [[nodiscard]] static int baseIdOf(const QString &eventId);
    // The four positions of an event's type at 08:00 local; days before are n × 24 h.
    [[nodiscard]] static CalendarReminderSlots buildSlots(const CalendarEvent &event);

private:
    CalendarNotificationService() = default;
    [[nodiscard]] static system::LocalNotifications *local();
    [[nodiscard]] static QHash<QString, int> storedBases();
    static void storeBases(const QHash<QString, int> &bases);
    // The stored base, or the first free one from the hash base, stored.
    static int claimBase(const QString &eventId);
    static void cancelIds(int base);
};

} // namespace kelvra
