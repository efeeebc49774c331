/*
 * Keeps the ids of sessions waiting for upload, and the one account they belong to, in the sync
 * box. Each change to the queue reads the state, edits it and hands it to write(), which stores
 * ids and owner together or deletes both. holdQueued() copies the queued sessions' records under
 * their owner's held key and empties the queue; release() goes the other way, restoring the
 * records before it queues their ids.
 */
#include "core/db/timer_upload_queue.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "core/db/timer_session_entry.h"

#include <QDebug>
#include <QSet>

namespace kelvra {

namespace {

// Elements that are not texts are skipped and a repeated id keeps its first place: a stored a, b,
// a reads as a, b.
QStringList idsOf(const std::optional<BoxValue> &value)
{
    QStringList ids;
    const BoxList *list = value ? value->asList() : nullptr;
    if (!list)
        return ids;
    for (const BoxValue &v : *list) {
        if (const QString *id = v.asString(); id && !ids.contains(*id))
            ids.append(*id);
    }
    return ids;
}

// Elements that are not session records are skipped, so the result can be shorter than the stored
// list.
std::vector<TimerSessionEntry> heldOf(const Box &sync, const QString &key)
{
    std::vector<TimerSessionEntry> held;
    const auto value = sync.get(key);
    const BoxList *list = value ? value->asList() : nullptr;
    if (!list)
        return held;
    for (const BoxValue &v : *list) {
        if (const TimerSessionEntry *entry = v.recordAs<TimerSessionEntry>())
            held.push_back(*entry);
    }
    return held;
}

} // namespace

UploadQueueState TimerUploadQueue::read()
{
    const Box &sync = HiveDB::instance().sync();
    UploadQueueState state;
    state.ids = idsOf(sync.get(kPendingKey));
    if (const auto owner = sync.get(kOwnerKey); owner && owner->asString())
        state.owner = *owner->asString();
    return state;
}

bool TimerUploadQueue::contains(const QString &id)
{
    return read().ids.contains(id);
}

void TimerUploadQueue::write(const UploadQueueState &state)
{
    Box &sync = HiveDB::instance().sync();
    // The owner goes with the last id, so the next read() gives an empty owner too.
    if (state.ids.isEmpty()) {
        sync.removeAll({kPendingKey, kOwnerKey});
        return;
    }
    BoxList ids;
    for (const QString &id : state.ids)
        ids.push_back(id);
    sync.putAll({{kPendingKey, BoxValue(std::move(ids))}, {kOwnerKey, BoxValue(state.owner)}}, BoxWrite::durable);
}

void TimerUploadQueue::enqueue(const QString &id, const QString &owner)
{
    UploadQueueState state = read();
    // One owner stands for all queued ids, so another account's ids must leave before this one
    // joins. holdQueued() clears the stored keys, but the local copy needs its own reset, or
    // write() would bring the old ids back under the new owner.
    if (!state.ids.isEmpty() && state.owner != owner) {
        holdQueued();
        state = {};
    }
    if (state.ids.contains(id) && state.owner == owner)
        return;
    state.owner = owner;
    state.ids.append(id);
    write(state);
}

void TimerUploadQueue::remove(const QStringList &ids)
{
    UploadQueueState state = read();
    const qsizetype before = state.ids.size();
    for (const QString &id : ids)
        state.ids.removeAll(id);
    if (state.ids.size() != before)
        write(state);
}

// With a, b, c sent and b failed, a and c are removed and b stays queued. An id queued during the
// upload is not in `sent` and stays as well.
void TimerUploadQueue::settle(const QStringList &sent, const QStringList &failed)
{
    QStringList done;
    for (const QString &id : sent) {
        if (!failed.contains(id))
            done.append(id);
    }
    remove(done);
}

void TimerUploadQueue::holdQueued()
{
    const UploadQueueState state = read();
    if (state.ids.isEmpty())
        return;
    Box &sync = HiveDB::instance().sync();
    if (!state.owner.isEmpty()) {
        const Box &sessions = HiveDB::instance().sessions();
        const QString key = heldKey(state.owner);
        std::vector<TimerSessionEntry> held = heldOf(sync, key);
        // Records from an earlier hold stay first and win over the session box's present copy of
        // the same id; new ones are appended.
        QSet<QString> known;
        for (const TimerSessionEntry &e : held)
            known.insert(e.id);
        for (const QString &id : state.ids) {
            if (known.contains(id))
                continue;
            // An id without a record in the sessions box is not held, since release() rebuilds the
            // queue from held records and not from ids.
            if (auto entry = sessions.getRecord<TimerSessionEntry>(id)) {
                known.insert(id);
                held.push_back(std::move(*entry));
            }
        }
        BoxList list;
        for (TimerSessionEntry &e : held)
            list.push_back(BoxValue::record(std::move(e)));
        sync.put(key, BoxValue(std::move(list)), BoxWrite::durable);
    } else {
        qCWarning(lcCache) << "⚠️ dropping" << state.ids.size() << "queued uploads that have no account";
    }
    // Runs after the held list is stored. A stop between the two leaves both in place, and the
    // next hold skips the ids it already knows.
    sync.removeAll({kPendingKey, kOwnerKey});
}

int TimerUploadQueue::release(const QString &owner)
{
    if (owner.isEmpty())
        return 0;
    Box &sync = HiveDB::instance().sync();
    const QString key = heldKey(owner);
    if (!sync.contains(key))
        return 0;
    const std::vector<TimerSessionEntry> held = heldOf(sync, key);
    Box &sessions = HiveDB::instance().sessions();
    for (const TimerSessionEntry &e : held) {
        // A session already in the box is left as it is; the held copy only fills gaps.
        if (!sessions.contains(e.id))
            sessions.putRecord(e.id, e, BoxWrite::durable);
    }
    // Queued again before the held copy goes, so a crash in between only repeats this.
    UploadQueueState state = read();
    if (!state.ids.isEmpty() && state.owner != owner) {
        holdQueued();
        state = {};
    }
    state.owner = owner;
    for (const TimerSessionEntry &e : held) {
        if (!state.ids.contains(e.id))
            state.ids.append(e.id);
    }
    write(state);
    sync.remove(key);
    // Counts each held record, including those that were already in the sessions box or the queue.
    return int(held.size());
}

void TimerUploadQueue::dropHeld(const QString &owner)
{
    // holdQueued() stores nothing for an empty owner, so there is nothing to remove in that case.
    if (!owner.isEmpty())
        HiveDB::instance().sync().remove(heldKey(owner));
}

} // namespace kelvra
