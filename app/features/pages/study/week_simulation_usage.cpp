/*
 * Counts a week's mock exam rooms with two queries run in order: rooms hosted since the week
 * began, then memberships since the same instant with the first query's rooms left out. Both use
 * one user id and one start instant taken before the first wait, so the figures describe the same
 * account and week. The result is all or nothing: a failed read or a change of account gives none.
 */
#include "features/pages/study/week_simulation_usage.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "platform/backend_client/query_builder.h"

#include <QDebug>
#include <exception>

namespace kelvra {

using backend_client::QueryResult;

QDateTime WeekSimulationUsageReader::weekStartInstant(const QDateTime &now)
{
    const QDate monday = StudyDay::weekStart(StudyDay::dateOf(now));
    // The date is built in UTC so the machine's own time zone plays no part. Adding 10800 seconds
    // turns Monday 00:00Z into 03:00Z, which is midnight at UTC−3.
    return QDateTime(monday, QTime(0, 0), Qt::UTC).addSecs(3 * 3600); // 00:00 at UTC−3
}

QCoro::Task<std::optional<WeekSimulationUsage>> WeekSimulationUsageReader::fetch()
{
    if (!SupabaseBackend::isInitialized())
        co_return std::nullopt;
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    const QDateTime now = Clock::now();
    const QDateTime since = weekStartInstant(now);
    const QString sinceText = since.toString(Qt::ISODateWithMs);
    WeekSimulationUsage usage;
    // The week is derived from the same instant the queries filter on, so the stored date and the
    // counts cannot drift apart if the week turns during the reads.
    usage.weekStart = StudyDay::dateOf(since);
    try {
        auto hosted = SupabaseBackend::client().from(QStringLiteral("simulation_rooms"));
        hosted.select(QStringLiteral("id")).eq(QStringLiteral("host_id"), uid).gte(QStringLiteral("created_at"), sinceText).count();
        const QueryResult rooms = co_await hosted.execute();
        // These ids serve as the second query's exclusion list and as the fallback count.
        Json hostedIds = Json::array();
        if (rooms.data.is_array())
            for (const Json &row : rooms.data)
                if (row.is_object() && row.contains("id"))
                    hostedIds.push_back(row["id"]);
        // The server's count is preferred, since it need not match the number of rows returned;
        // without one the collected ids are counted.
        usage.roomsCreated = int(rooms.count.value_or(qint64(hostedIds.size())));

        auto joined = SupabaseBackend::client().from(QStringLiteral("simulation_room_members"));
        joined.select(QStringLiteral("room_id")).eq(QStringLiteral("user_id"), uid).gte(QStringLiteral("joined_at"), sinceText);
        // With no hosted rooms there is nothing to exclude, so the filter is left out.
        if (!hostedIds.empty())
            joined.notIn(QStringLiteral("room_id"), hostedIds);
        // The rows themselves are not used, just the count, so one row is enough.
        joined.limit(1).count();
        const QueryResult members = co_await joined.execute();
        usage.roomsJoined = int(members.count.value_or(0));
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ week simulation usage unreadable:" << e.what();
        co_return std::nullopt;
    }
    if (SupabaseBackend::currentUserId() != uid) // signed out or another account meanwhile
        co_return std::nullopt;
    co_return usage;
}

} // namespace kelvra
