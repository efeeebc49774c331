/*
 * Keeps the student's activity list in memory and carries it between the server table, the device
 * box and the listeners of changed(). load() shows the box copy, then puts the server's rows in
 * its place; upsert() and remove() wait for the table before they touch the list. These three note
 * m_generation before they wait and drop the answer when reset() has raised it meanwhile.
 * activities() lays the list over the built-ins, and resolve() searches that merged result. A
 * constant initialised at start-up hooks reset() into the sign-out wipes.
 */
#include "core/services/user_activity_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "platform/backend_client/backend_error.h"

#include <QDebug>

namespace kelvra {

namespace {
const QString kActivitiesTable = QStringLiteral("user_activities");
const QString kActivitiesBoxKey = QStringLiteral("items");

// The box copy; none when there is none yet. Throws when it cannot be read.
std::optional<QList<ActivityItem>> boxedActivities()
{
    const auto value = HiveDB::instance().activities().get(kActivitiesBoxKey);
    if (!value)
        return std::nullopt;
    const BoxList *list = value->asList();
    // A value of the wrong shape counts as a read failure, not as an empty list: load() logs it
    // and still asks the server.
    if (!list)
        throw std::runtime_error("the stored activities are not a list");
    QList<ActivityItem> items;
    for (const BoxValue &v : *list) {
        const ActivityItem *item = v.recordAs<ActivityItem>();
        if (!item)
            throw std::runtime_error("a stored activity is not an activity record");
        items.append(*item);
    }
    return items;
}

// The first match wins, so a later item with the same key is never found through this; -1 when
// there is none.
qsizetype indexOfKey(const QList<ActivityItem> &items, const QString &key)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].key == key)
            return i;
    }
    return -1;
}

// The box is emptied at sign-out; the service forgets its copy in the same wipe.
const bool kUserActivitiesWipeRegistered =
    AccountDataResets::addLocalWipe(LocalWipeStep::userActivities, "UserActivityService", []() -> QCoro::Task<> {
        UserActivityService::instance().reset();
        co_return;
    });
} // namespace

UserActivityService &UserActivityService::instance()
{
    // Created at the first call and never deleted, so its destructor does not run among the static
    // ones at exit.
    static UserActivityService *service = new UserActivityService;
    return *service;
}

QList<ActivityItem> UserActivityService::activities() const
{
    if (m_items.isEmpty())
        return ActivityItem::defaults();
    // With "x" and "estudo" stored, the built-ins come out first, the stored "estudo" in its
    // built-in's place, and "x" last. A second stored item with a built-in's key is dropped by
    // both loops, while repeated own keys would each be listed.
    QList<ActivityItem> out;
    for (const ActivityItem &builtin : ActivityItem::defaults()) {
        const qsizetype at = indexOfKey(m_items, builtin.key);
        out.append(at >= 0 ? m_items[at] : builtin);
    }
    const QSet<QString> &builtinKeys = ActivityItem::builtinKeys();
    for (const ActivityItem &item : m_items) {
        if (!builtinKeys.contains(item.key))
            out.append(item);
    }
    return out;
}

ActivityItem UserActivityService::resolve(const QString &key) const
{
    const QList<ActivityItem> list = activities();
    // The merged list is searched, so a built-in's key resolves even when nothing is stored for
    // it.
    const qsizetype at = indexOfKey(list, key);
    return at >= 0 ? list[at] : ActivityItem::defaults().constFirst();
}

void UserActivityService::setItems(QList<ActivityItem> items)
{
    m_items = std::move(items);
    Q_EMIT changed();
}

// The whole list goes under one key. After a failed write memory is ahead of the box until a later
// write succeeds.
void UserActivityService::writeBoxCopy() const
{
    try {
        BoxList list;
        for (const ActivityItem &item : m_items)
            list.push_back(BoxValue::record(item));
        HiveDB::instance().activities().put(kActivitiesBoxKey, BoxValue(std::move(list)));
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The activity list was not stored on the device:" << e.what();
    }
}

QCoro::Task<> UserActivityService::load()
{
    if (m_loaded || m_loading)
        co_return;
    // Set before the first co_await, so a second call during the wait returns at once; its caller
    // cannot take that return as a finished load.
    m_loading = true;
    const quint64 generation = m_generation;
    try {
        if (auto boxed = boxedActivities())
            setItems(std::move(*boxed));
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The stored activity list cannot be read:" << e.what();
    }

    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty()) {
        m_loaded = true;
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    // None means the read failed, which is not the same as an empty list: an empty answer does
    // replace the box copy. It is assigned only after the loop, so a row that throws never leaves
    // half a list.
    std::optional<QList<ActivityItem>> fetched;
    try {
        auto query = SupabaseBackend::client().from(kActivitiesTable);
        query.select().eq(QStringLiteral("user_id"), uid).order(QStringLiteral("display_order"));
        const backend_client::QueryResult result = co_await query.execute();
        QList<ActivityItem> items;
        for (const Json &row : result.data)
            items.append(ActivityItem::fromJson(row));
        fetched = std::move(items);
    } catch (const std::exception &e) {
        qCWarning(lcRpc) << "⚠️ The activity list was not read from the server; the device's copy stays:" << e.what();
    }
    // The flags stay untouched on this path: reset() has cleared them, and a newer load() may have
    // raised m_loading again.
    if (generation != m_generation)
        co_return; // signed out meanwhile: the answer was the old account's
    m_loaded = true;
    m_loading = false;
    if (fetched) {
        // Assigned directly instead of through setItems(), so changed() goes out once, after the
        // box is written.
        m_items = std::move(*fetched);
        writeBoxCopy();
    }
    Q_EMIT changed();
}

QCoro::Task<std::optional<ActivityItem>> UserActivityService::upsert(ActivityItem item)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    const quint64 generation = m_generation;
    const qsizetype at = indexOfKey(m_items, item.key);
    // An item already stored keeps its position and a new one goes to the end: with three stored
    // items, the second is sent with 1 and a new one with 3.
    Json row = item.toSupabaseJson(int(at >= 0 ? at : m_items.size()));
    row["user_id"] = uid;
    ActivityItem stored;
    try {
        auto query = SupabaseBackend::client().from(kActivitiesTable);
        // A row with the same user and key is updated instead of added. The reply carries the row
        // as the server holds it, and that copy enters the list.
        query.upsert(row, QStringLiteral("user_id,key")).select().single();
        const backend_client::QueryResult result = co_await query.execute();
        stored = ActivityItem::fromJson(result.data);
    } catch (const backend_client::BackendError &e) {
        if (!e.isNetworkError())
            throw;
        qCWarning(lcRpc) << "⚠️ The activity was not saved (no answer):" << e.code();
        co_return std::nullopt;
    } catch (const std::exception &e) {
        qCWarning(lcRpc) << "⚠️ The activity was not saved:" << e.what();
        co_return std::nullopt;
    }
    if (generation != m_generation)
        co_return std::nullopt;
    QList<ActivityItem> items = m_items;
    // Searched again because m_items may have changed during the wait, which would make the
    // earlier index stale.
    if (const qsizetype now = indexOfKey(items, stored.key); now >= 0)
        items[now] = stored;
    else
        items.append(stored);
    m_items = std::move(items);
    writeBoxCopy();
    Q_EMIT changed();
    co_return stored;
}

QCoro::Task<bool> UserActivityService::remove(QString key)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return false;
    const quint64 generation = m_generation;
    try {
        auto query = SupabaseBackend::client().from(kActivitiesTable);
        // The result is not looked at, so true means the request went through, not that a row
        // existed.
        query.remove().eq(QStringLiteral("user_id"), uid).eq(QStringLiteral("key"), key);
        (void)co_await query.execute();
    } catch (const std::exception &e) {
        qCWarning(lcRpc) << "⚠️ The activity was not deleted:" << e.what();
        co_return false;
    }
    if (generation != m_generation)
        co_return false;
    // Removing the stored item of a built-in's key brings the default back in activities().
    m_items.removeIf([&key](const ActivityItem &item) { return item.key == key; });
    writeBoxCopy();
    Q_EMIT changed();
    co_return true;
}

void UserActivityService::reset()
{
    // Raised so that each call still waiting finds a different number when it resumes. The box
    // itself is not emptied here.
    ++m_generation;
    m_items.clear();
    m_loaded = false;
    m_loading = false;
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_user_activity_service.cpp"
