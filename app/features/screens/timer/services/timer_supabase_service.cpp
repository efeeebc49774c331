/*
 * Turns timer sessions into rows for the backend and its answers back into plain results. Uploads
 * share sessionRow and upsertRows: a batch goes out as one request and falls back to uploadSession
 * for each entry when that request fails. Exceptions end inside the public calls, which report
 * them as a failed result, false, an empty page or none. No state is kept between calls; the
 * user's id is read anew for each.
 */
#include "features/screens/timer/services/timer_supabase_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "core/utils/iso_date_time.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "platform/backend_client/backend_error.h"

#include <QDebug>

namespace kelvra {

using backend_client::BackendError;

namespace {
// PostgreSQL's code for an exception that a database function raises without naming a code of its
// own.
const QString kRuleRefusalCode = QStringLiteral("P0001");

// Only a missing text becomes null; an empty one is sent as an empty string.
Json uploadTextOrNull(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json(nullptr);
}
} // namespace

// Each key is written even without a value. An explicit null lets the merge clear a column, for
// example when an edit removed the notes, and the rows of a batch all have the same keys.
Json TimerSupabaseService::sessionRow(const TimerSessionEntry &entry, const QString &uid)
{
    Json tags = Json::array();
    for (const QString &tag : entry.tags)
        tags.push_back(tag);
    const std::optional<StudyTopicRef> &topic = entry.studyTopic;
    Json row = Json::object();
    row["id"] = entry.id;
    row["user_id"] = uid;
    row["started_at"] = isoUtcText(entry.startedAt);
    row["saved_at"] = isoUtcText(entry.savedAt);
    row["duration_seconds"] = entry.durationSeconds;
    row["activity_type"] = entry.activityType;
    row["mode"] = timerModeName(entry.mode);
    row["tags"] = std::move(tags);
    row["notes"] = uploadTextOrNull(entry.notes);
    row["pomodoro_session_number"] = entry.pomodoroSessionNumber ? Json(*entry.pomodoroSessionNumber) : Json(nullptr);
    row["study_group_topic_id"] = topic ? Json(topic->topicId) : Json(nullptr);
    // Null in two cases: no study link at all, or a link whose topic has no block.
    row["study_cycle_block_id"] = topic ? uploadTextOrNull(topic->blockId) : Json(nullptr);
    row["source"] = QStringLiteral("app");
    return row;
}

// Takes one row object or an array of them. Errors pass through to the caller, since uploadSession
// has to look at the code and uploadBatch has to fall back.
QCoro::Task<> TimerSupabaseService::upsertRows(Json rows) const
{
    auto query = SupabaseBackend::client().from(kTable);
    query.upsert(rows);
    (void)co_await query.execute();
}

QCoro::Task<SessionUploadResult> TimerSupabaseService::uploadSession(TimerSessionEntry entry) const
{
    // No user counts as transient, not as a refusal, so the caller keeps the session for a later
    // try.
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return SessionUploadResult::failed();
    try {
        co_await upsertRows(sessionRow(entry, uid));
        co_return SessionUploadResult::stored();
    } catch (const BackendError &e) {
        // Only this code makes the refusal permanent. Other backend errors fall through to the
        // transient result at the end, whatever their status.
        if (e.code() == kRuleRefusalCode)
            co_return SessionUploadResult::refused(e.message());
        qCWarning(lcCache) << "⚠️ session upload failed:" << e.code() << e.status();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ session upload failed:" << e.what();
    }
    co_return SessionUploadResult::failed();
}

QCoro::Task<BatchUploadResult> TimerSupabaseService::uploadBatch(std::vector<TimerSessionEntry> entries) const
{
    BatchUploadResult result;
    if (entries.empty())
        co_return result;
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty()) {
        // Every id is reported as failed, so that none of them leaves the upload queue.
        for (const TimerSessionEntry &e : entries)
            result.failedIds << e.id;
        co_return result;
    }
    // C++ allows no co_await in a catch handler, so the handler only logs and this flag sends the
    // code on to the single uploads below.
    bool batchStored = false;
    try {
        Json rows = Json::array();
        for (const TimerSessionEntry &e : entries)
            rows.push_back(sessionRow(e, uid));
        co_await upsertRows(std::move(rows));
        batchStored = true;
    } catch (const std::exception &e) {
        qCInfo(lcCache) << "⚠️ batch upload failed; sending one by one:" << e.what();
    }
    if (batchStored) {
        result.synced = int(entries.size());
        co_return result;
    }
    // Single uploads tell the entries apart. If one of three is refused by a rule and the others
    // pass, the result is synced 2 and one id in rejectedIds. A row that the failed batch did
    // store after all is merged on its id.
    for (TimerSessionEntry &entry : entries) {
        // Copied first, because the entry is moved into the upload on the next line.
        const QString id = entry.id;
        const SessionUploadResult one = co_await uploadSession(std::move(entry));
        if (one.success)
            ++result.synced;
        else if (one.permanent)
            result.rejectedIds << id;
        else
            result.failedIds << id;
    }
    co_return result;
}

QCoro::Task<bool> TimerSupabaseService::deleteSession(QString id) const
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return false;
    try {
        auto query = SupabaseBackend::client().from(kTable);
        // The user's id limits the delete to the student's own rows. An id that matches no row is
        // no error, so true means the request went through, not that a row was there.
        query.remove().eq(QStringLiteral("id"), id).eq(QStringLiteral("user_id"), uid);
        (void)co_await query.execute();
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ session delete failed:" << e.what();
    }
    co_return false;
}

QCoro::Task<SessionsPage> TimerSupabaseService::fetchSessionsPage(SessionsPageRequest request) const
{
    const QString uid = SupabaseBackend::currentUserId();
    // A limit below 1 would put the end of the range before its start.
    if (uid.isEmpty() || request.limit < 1)
        co_return SessionsPage{};
    try {
        auto query = SupabaseBackend::client().from(kTable);
        query.select().eq(QStringLiteral("user_id"), uid);
        if (request.activityType)
            query.eq(QStringLiteral("activity_type"), *request.activityType);
        if (request.since)
            query.gte(QStringLiteral("started_at"), isoUtcText(*request.since));
        if (request.before)
            query.lt(QStringLiteral("started_at"), isoUtcText(*request.before));
        // Both ends of the range are inclusive, hence the -1: offset 25 with limit 25 asks for
        // rows 25 to 49. The sum is made in 64 bits so that a large offset cannot overflow an int.
        query.order(QStringLiteral("started_at"), false).range(request.offset, qint64(request.offset) + request.limit - 1);
        if (request.withCount)
            query.count();
        const backend_client::QueryResult reply = co_await query.execute();
        if (!reply.data.is_array())
            co_return SessionsPage{};
        SessionsPage page;
        page.entries.reserve(reply.data.size());
        // A row that makes fromJson throw ends in the handler below, and the call answers with an
        // empty page instead of a partial one.
        for (const Json &row : reply.data)
            page.entries.push_back(TimerSessionEntry::fromJson(row));
        // Judged by the page's size alone: 25 rows for a limit of 25 give true, 24 give false.
        // When the rows end exactly at a full page, the next page is empty.
        page.hasMore = qsizetype(page.entries.size()) >= request.limit;
        if (request.withCount)
            page.totalCount = reply.count;
        co_return page;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ sessions page failed:" << e.what();
    }
    co_return SessionsPage{};
}

// None stands for no user, an error or no answer from the cockpit, so a caller can tell these from
// a real 0 minutes.
QCoro::Task<std::optional<int>> TimerSupabaseService::fetchTodayMinutes(bool force) const
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return std::nullopt;
    FocusCockpitService &cockpit = FocusCockpitService::instance();
    std::optional<FocusCockpit> answer;
    try {
        if (force)
            answer = co_await cockpit.refresh(false);
        else
            answer = co_await cockpit.loadFresh();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ today's minutes failed:" << e.what();
    }
    if (!answer)
        co_return std::nullopt;
    co_return int(studyMinutes(answer->today.focusSeconds)); // rounded as every other view rounds it
}

// An argument left out is sent as null, not omitted. None comes back for no user, for an error and
// for a null answer alike.
QCoro::Task<std::optional<AdvancedTimerAnalytics>> TimerSupabaseService::fetchProAnalyticsRpc(std::optional<QString> activity,
                                                                                             std::optional<QDateTime> start,
                                                                                             std::optional<QDateTime> end) const
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return std::nullopt;
    try {
        Json params = Json::object();
        params["p_start"] = start ? Json(isoUtcText(*start)) : Json(nullptr);
        params["p_end"] = end ? Json(isoUtcText(*end)) : Json(nullptr);
        params["p_activity"] = uploadTextOrNull(activity);
        // A fixed zone, not the device's own, goes with the request.
        params["p_tz"] = kAnalyticsZone;
        const Json answer = co_await SupabaseBackend::client().rpc(QStringLiteral("get_timer_pro_analytics"), std::move(params));
        if (answer.is_null())
            co_return std::nullopt;
        std::optional<AdvancedTimerAnalytics> read = AdvancedTimerAnalytics::fromJson(answer);
        co_return read;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ advanced analytics failed:" << e.what();
    }
    co_return std::nullopt;
}

} // namespace kelvra
