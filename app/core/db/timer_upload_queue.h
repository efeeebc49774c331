#pragma once
// The offline queue of session uploads in box "timer_sync": "pending" (session ids, each
// once, in queue order) and "pending_owner" (the account that queued them), written
// together and durably. Every change reads the current stored value and writes it back
// with no wait in between, so ids another save queued meanwhile stay.
//
// When an account leaves this device, the sessions it still has queued move with their
// records to "held_<owner>" in the same box, which the local wipe keeps and no other
// account reads; release() brings them back when that account is signed in here again,
// dropHeld() forgets them when the account is deleted.
//
// Reads throw BoxStoreError when the box cannot be read: an unreadable queue is not an
// empty one. A value of another type than a list counts as an empty queue.

#include <QString>
#include <QStringList>

namespace kelvra {

struct UploadQueueState {
    QStringList ids;
    QString owner; // empty: queued without a signed-in account
};

class TimerUploadQueue {
public:
    static inline const QString kPendingKey = QStringLiteral("pending");
    static inline const QString kOwnerKey = QStringLiteral("pending_owner");
    static inline const QString kLastUploadKey = QStringLiteral("last_upload");
    static inline const QString kHeldPrefix = QStringLiteral("held_");

    [[nodiscard]] static UploadQueueState read();
    [[nodiscard]] static bool contains(const QString &id);
    // Appends id for owner; a queue of another owner is held for that owner first.
    static void enqueue(const QString &id, const QString &owner);
    // Drops the ids; the key is deleted when nothing is left.
    static void remove(const QStringList &ids);
    // After a retry: drops every id of `sent` that is not in `failed`.
    static void settle(const QStringList &sent, const QStringList &failed);

    // The queue and its session records to "held_<owner>" (before a local wipe). A queue
    // without owner is dropped: no account may send it.
    static void holdQueued();
    // The held sessions of owner back into the sessions box and the queue; how many.
    static int release(const QString &owner);
    static void dropHeld(const QString &owner);
    [[nodiscard]] static QString heldKey(const QString &owner) { return kHeldPrefix + owner; }

private:
    static void write(const UploadQueueState &state);
};

} // namespace kelvra
