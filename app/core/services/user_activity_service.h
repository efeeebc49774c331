#pragma once
// The signed-in student's timer activities: the four built-ins, each possibly overridden
// by a stored item of its key, then up to two of the student's own. The list is read from
// the table "user_activities" once per run (the box copy first, so the list is there
// offline and at once), and every write goes to the table before the local list and the
// box copy change. changed() follows every change of activities().
//
// The server owns the rules: a third own activity is refused there, and that refusal is
// the one failure upsert() passes on (the form shows its message). Every other failure
// leaves the list as it was and answers none or false.

#include "core/db/activity_item.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace kelvra {

class UserActivityService : public QObject {
    Q_OBJECT
public:
    // Built-ins and own activities together.
    static constexpr int kMaxActivities = 6;

    static UserActivityService &instance();

    // The list everything shows: the built-ins in their order, each replaced in place by
    // the first stored item of its key, then the stored items of other keys in stored order.
    [[nodiscard]] QList<ActivityItem> activities() const;
    [[nodiscard]] int totalCount() const { return int(activities().size()); }
    [[nodiscard]] bool canAddMore() const { return totalCount() < kMaxActivities; }
    // The activity of a key; the "estudo" built-in for a key that is not in the list.
    [[nodiscard]] ActivityItem resolve(const QString &key) const;

    [[nodiscard]] const QList<ActivityItem> &storedItems() const { return m_items; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isLoading() const { return m_loading; }

    // Once per run: the box copy, then the server's list (kept in the box). Returns at once
    // while a load runs or after one finished; a failed server read keeps the box copy.
    QCoro::Task<> load();
    // Stores the item under its key: the stored item back, or none (no user, no network,
    // an unreadable reply). A refusal of the backend is thrown as the
    // backend_client::BackendError it arrived as, code and message unchanged.
    QCoro::Task<std::optional<ActivityItem>> upsert(ActivityItem item);
    // Deletes the student's activity of that key; false when nothing could be sent or the
    // backend failed (the list then stays).
    QCoro::Task<bool> remove(QString key);

    // Forgets the account's list and both flags, so the next account loads its own; a
    // read or write still in flight for the old account changes nothing when it ends.
    void reset();

Q_SIGNALS:
    void changed();

private:
    UserActivityService() = default;
    void writeBoxCopy() const;
    void setItems(QList<ActivityItem> items);

    QList<ActivityItem> m_items;
    bool m_loaded = false;
    bool m_loading = false;
    // Raised by reset(): an answer for an older generation belongs to another account.
    quint64 m_generation = 0;
};

} // namespace kelvra
