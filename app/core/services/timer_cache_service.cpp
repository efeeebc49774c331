/*
 * Keeps focus sessions, recent tags, the last timer mode and the pomodoro settings in local boxes.
 * Sessions are keyed by id and checked before they are added, and each addition may trim the
 * oldest ones that are not waiting for upload. Most reads and the settings writes go through two
 * wrappers that log an exception and carry on; adding, updating, removing and the checked read let
 * it reach the caller. Lists are sorted on every read, since nothing here relies on the box's own
 * order.
 */
#include "core/services/timer_cache_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace kelvra {

namespace {
const QString kRecentTagsKey = QStringLiteral("tags");
const QString kTimerLastModeKey = QStringLiteral("last_mode");
const QString kTimerPomodoroKey = QStringLiteral("pomodoro");
const QString kUploadQueueKey = QStringLiteral("pending");

// The ids the upload queue still holds. None when the queue cannot be read: the trim then
// deletes nothing rather than a session that may be waiting for its upload.
std::optional<QSet<QString>> uploadQueueIds()
{
    try {
        QSet<QString> ids;
        const auto value = HiveDB::instance().sync().get(kUploadQueueKey);
        // A missing or null value means an empty queue, which lets the trim work. A value of
        // another type gives no set at all, and that stops it.
        if (!value || value->isNull())
            return ids;
        const BoxList *list = value->asList();
        if (!list)
            return std::nullopt;
        for (const BoxValue &id : *list) {
            if (const QString *text = id.asString())
                ids.insert(*text);
        }
        return ids;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The upload queue cannot be read; no session is trimmed:" << e.what();
        return std::nullopt;
    }
}

// The sessions' positions ordered by start, the earliest first. A local time converts to
// an instant at every comparison, so each start converts once here.
std::vector<std::size_t> byStart(const std::vector<TimerSessionEntry> &sessions)
{
    std::vector<qint64> starts;
    starts.reserve(sessions.size());
    for (const TimerSessionEntry &s : sessions)
        starts.push_back(s.startedAt.toMSecsSinceEpoch());
    std::vector<std::size_t> order(sessions.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Sessions with the same start keep the order in which the box returned them.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return starts[a] < starts[b]; });
    return order;
}

// Deletes the sessions over the limit, earliest start first, sparing those in the upload queue.
// The box can stay over the limit: with 3 too many and only 2 outside the queue, cut is 2 and one
// extra remains.
void trimTimerSessions(Box &box)
{
    const int count = box.count();
    if (count <= TimerCacheService::kMaxSessions)
        return;
    const auto queued = uploadQueueIds();
    if (!queued)
        return;
    std::vector<TimerSessionEntry> sessions = box.records<TimerSessionEntry>();
    std::erase_if(sessions, [&](const TimerSessionEntry &s) { return queued->contains(s.id); });
    // Counted from the whole box, queued sessions included; the early return above guarantees a
    // positive number before the cast to an unsigned type.
    const std::size_t excess = std::size_t(count - TimerCacheService::kMaxSessions);
    const std::size_t cut = std::min(excess, sessions.size());
    // Computed after the queued sessions are erased, because the positions index the reduced list.
    const std::vector<std::size_t> order = byStart(sessions);
    QStringList oldest;
    oldest.reserve(qsizetype(cut));
    for (std::size_t i = 0; i < cut; ++i)
        oldest.append(sessions[order[i]].id);
    box.removeAll(oldest);
}

std::vector<TimerSessionEntry> sessionsNewestFirst()
{
    std::vector<TimerSessionEntry> stored = HiveDB::instance().sessions().records<TimerSessionEntry>();
    const std::vector<std::size_t> order = byStart(stored);
    std::vector<TimerSessionEntry> sorted;
    sorted.reserve(stored.size());
    // Walks the ascending order backwards. Each position occurs once, so every entry is moved out
    // only once.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        sorted.push_back(std::move(stored[*it]));
    return sorted;
}

// Runs a read and returns the fallback if it throws a std::exception; anything else thrown passes
// through. T is taken from the fallback, so its type must be the one the caller wants back.
template<typename T, typename Read>
T timerStoreRead(T fallback, const char *what, Read read)
{
    try {
        return read();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Timer store:" << what << "cannot be read:" << e.what();
        return fallback;
    }
}

// The caller gets no sign of a failed write except the log line.
template<typename Write>
void timerStoreWrite(const char *what, Write write)
{
    try {
        write();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ Timer store:" << what << "was not saved:" << e.what();
    }
}
} // namespace

// The start may not lie after now, not even by a second, while savedAt may run ahead by up to
// kSavedAtSlackSeconds. A duration of zero is refused.
bool TimerCacheService::isValid(const TimerSessionEntry &e, const QDateTime &now)
{
    return !e.id.isEmpty() && e.durationSeconds > 0 && e.startedAt.isValid() && e.savedAt.isValid() && e.startedAt <= now
        && e.savedAt <= now.addSecs(kSavedAtSlackSeconds);
}

// Given tags come first, then stored ones, each kept at its first appearance and cut at
// kMaxRecentTags. Given [a, b, a] and stored [b, c] yield [a, b, c] when the limit allows three.
QStringList TimerCacheService::mergeRecentTags(const QStringList &given, const QStringList &stored)
{
    QStringList merged;
    QSet<QString> seen;
    for (const QStringList *list : {&given, &stored}) {
        for (const QString &tag : *list) {
            if (merged.size() == kMaxRecentTags)
                return merged;
            if (!seen.contains(tag)) {
                seen.insert(tag);
                merged.append(tag);
            }
        }
    }
    return merged;
}

// An invalid entry or an id already stored is dropped silently, so repeating a call neither
// duplicates nor overwrites a session. A storage exception is not caught here and reaches whoever
// awaits the task.
QCoro::Task<> TimerCacheService::addSession(TimerSessionEntry entry) const
{
    if (!isValid(entry, Clock::now()))
        co_return;
    Box &box = HiveDB::instance().sessions();
    if (box.contains(entry.id))
        co_return;
    // The id is copied because entry is moved from in the same call that needs it as the key.
    const QString id = entry.id;
    box.putRecord(id, std::move(entry), BoxWrite::durable);
    // Trimmed after the write, so the count includes the new session.
    trimTimerSessions(box);
}

QCoro::Task<std::vector<TimerSessionEntry>> TimerCacheService::getSessions() const
{
    co_return timerStoreRead(std::vector<TimerSessionEntry>{}, "the sessions", [] { return sessionsNewestFirst(); });
}

// For callers that must tell an unreadable store from an empty one: the exception is passed on
// instead of becoming an empty list.
QCoro::Task<std::vector<TimerSessionEntry>> TimerCacheService::getSessionsChecked() const
{
    co_return sessionsNewestFirst();
}

// False means either not stored or not readable.
bool TimerCacheService::isStored(const QString &id) const
{
    return timerStoreRead(false, "a session", [&] { return HiveDB::instance().sessions().contains(id); });
}

std::optional<TimerSessionEntry> TimerCacheService::storedSession(const QString &id) const
{
    return timerStoreRead(std::optional<TimerSessionEntry>{}, "a session",
                          [&] { return HiveDB::instance().sessions().getRecord<TimerSessionEntry>(id); });
}

QCoro::Task<> TimerCacheService::removeSession(QString id) const
{
    Box &box = HiveDB::instance().sessions();
    if (box.contains(id))
        box.remove(id);
    co_return;
}

// Replaces an existing session only; an unknown id is ignored, so a session removed meanwhile does
// not come back. The entry is not run through isValid.
QCoro::Task<> TimerCacheService::updateSession(TimerSessionEntry entry) const
{
    Box &box = HiveDB::instance().sessions();
    if (!box.contains(entry.id))
        co_return;
    const QString id = entry.id;
    box.putRecord(id, std::move(entry));
}

QCoro::Task<> TimerCacheService::saveRecentTags(QStringList tags) const
{
    // Loaded before the write so that older tags survive behind the new ones. If they cannot be
    // read they count as empty, and the saved list then holds only the given tags.
    const QStringList stored = co_await loadRecentTags();
    timerStoreWrite("the recent tags", [&] {
        BoxList list;
        for (const QString &tag : mergeRecentTags(tags, stored))
            list.push_back(tag);
        HiveDB::instance().config().put(kRecentTagsKey, std::move(list));
    });
}

QCoro::Task<QStringList> TimerCacheService::loadRecentTags() const
{
    co_return timerStoreRead(QStringList{}, "the recent tags", [] {
        QStringList tags;
        const auto value = HiveDB::instance().config().get(kRecentTagsKey);
        const BoxList *list = value ? value->asList() : nullptr;
        if (!list)
            return tags;
        for (const BoxValue &tag : *list) {
            const QString *text = tag.asString();
            // One entry that is not text rejects the whole list: the wrapper catches the
            // exception, logs it and returns no tags.
            if (!text)
                throw BoxTypeError("a recent tag is not a text");
            tags.append(*text);
        }
        return tags;
    });
}

QCoro::Task<> TimerCacheService::saveLastMode(QString modeName) const
{
    timerStoreWrite("the last mode", [&] { HiveDB::instance().config().put(kTimerLastModeKey, modeName); });
    co_return;
}

// Gives no value when nothing is stored, when the value is not text or when the read fails. The
// name is returned as stored, without a check that it is a known mode.
QCoro::Task<std::optional<QString>> TimerCacheService::loadLastMode() const
{
    co_return timerStoreRead(std::optional<QString>{}, "the last mode", [] {
        const auto value = HiveDB::instance().config().get(kTimerLastModeKey);
        const QString *text = value ? value->asString() : nullptr;
        return text ? std::optional<QString>(*text) : std::nullopt;
    });
}

QCoro::Task<> TimerCacheService::saveConfig(PomodoroConfig config) const
{
    timerStoreWrite("the pomodoro settings", [&] { HiveDB::instance().config().putRecord(kTimerPomodoroKey, config); });
    co_return;
}

// A failed read is logged and gives no value, leaving the choice of defaults to the caller.
QCoro::Task<std::optional<PomodoroConfig>> TimerCacheService::loadConfig() const
{
    co_return timerStoreRead(std::optional<PomodoroConfig>{}, "the pomodoro settings",
                     [] { return HiveDB::instance().config().getRecord<PomodoroConfig>(kTimerPomodoroKey); });
}

} // namespace kelvra
