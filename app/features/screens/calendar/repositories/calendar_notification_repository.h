#pragma once
// The ids of the calendar events whose reminders are on, kept as a text list in the
// settings store (its order means nothing). Not per user: sign-out wipes the store.

#include <QSet>
#include <QString>

namespace kelvra {

class CalendarNotificationRepository {
public:
    static constexpr char kSubscriptionsKey[] = "calendar_notif_subscriptions";

    // Empty when nothing was stored.
    [[nodiscard]] QSet<QString> loadSubscriptions() const;
    void saveSubscriptions(const QSet<QString> &ids) const;
};

} // namespace kelvra
