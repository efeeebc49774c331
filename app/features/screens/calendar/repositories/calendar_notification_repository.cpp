/*
 * Converts the set of followed event ids to and from the text list held by the settings store;
 * each save replaces the whole list.
 */
#include "features/screens/calendar/repositories/calendar_notification_repository.h"

#include "core/db/app_storage.h"

#include <QStringList>
#include <algorithm>

namespace kelvra {

QSet<QString> CalendarNotificationRepository::loadSubscriptions() const
{
    const auto stored = AppStorage::settings().getStringList(QString::fromLatin1(kSubscriptionsKey));
    if (!stored)
        return {};
    // Building a set drops any id stored twice.
    return QSet<QString>(stored->cbegin(), stored->cend());
}

void CalendarNotificationRepository::saveSubscriptions(const QSet<QString> &ids) const
{
    QStringList list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end()); // a stable file for the same set
    AppStorage::settings().setStringList(QString::fromLatin1(kSubscriptionsKey), list);
}

} // namespace kelvra
