// The cockpit: today, the week and its goal, the records, this week's race and last week.

#include "local_backend/rpc/focus_replies.h"
#include "local_backend/rpc/board_walk.h"
#include "local_backend/rpc/timer_weekly_ranking.h"
#include "local_backend/server/server_clock.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace kelvra::backend::focus {

namespace {
// Builds the cockpit's single JSON reply from three sources: the student's focus history, today's
// sessions and the national weekly board. cockpitReply fixes the day and week first, reads the
// shared data once and hands it to the block builders, so the blocks agree on what today and this
// week are. The race block reads the board by position to find the leaders and the student's
// neighbours, then looks up the public data of all of them together.
constexpr qint64 kCockpitCreditCap = 57'600; // the XP rule's 16 hours

// Breaks appear among the items but not in the session count, so "items" can be longer than
// "sessions" says.
Json cockpitTodayBlock(const std::vector<Session> &all, const QDate &today)
{
    qint64 focus = 0, breaks = 0;
    int sessions = 0;
    Json items = Json::array();
    for (const Session &s : all) {
        if (s.day != today)
            continue;
        if (s.isBreak()) {
            breaks += s.seconds;
        } else {
            focus += s.seconds;
            ++sessions;
        }
        items.push_back(Json{{"id", s.id},
                             {"started_at", isoUtc(QDateTime::fromSecsSinceEpoch(s.startSecs, Qt::UTC))},
                             {"seconds", s.seconds},
                             {"activity", s.activity},
                             {"mode", s.mode}});
    }
    // Only the credited figure is capped: 61,200 seconds of focus (17 hours) are shown in full,
    // with 57,600 credited. Break time is never part of it.
    return Json{{"day", isoDay(today)},        {"focus_seconds", focus},
                {"sessions", sessions},        {"break_seconds", breaks},
                {"xp_credited_seconds", std::min(focus, kCockpitCreditCap)},
                {"items", items}};
}

// A rival of the race as the boards show a student: the public name only where the
// student shows it.
Json rivalOf(const QHash<QString, Json> &shown, const QString &id, qint64 position, qint64 seconds, const QString &uid)
{
    // A student without a public row gets an empty object, so the texts come out null while
    // position and seconds are still shown.
    const Json row = shown.value(id, Json::object());
    const auto text = [&](const char *key) {
        const auto value = optString(row, key);
        return value ? Json(*value) : Json(nullptr);
    };
    return Json{{"position", position},
                {"name", readInt(row, "show_name") != 0 ? text("name") : Json(nullptr)},
                {"username", text("username")},
                {"avatar_url", text("avatar_url")},
                {"seconds", seconds},
                {"is_me", id == uid}};
}

// This week's race is the national weekly focus board itself: the same rows, order and
// visibility rule, so the cockpit's place is the board's. The rival ahead of a student not
// on the board is its last row.
Json cockpitRaceBlock(Database &db, const QString &uid, const QDate &weekStart, qint64 ownSeconds, const QDateTime &now)
{
    // The podium and the neighbours page through this one walk, so their rows share one order and
    // the positions fit together.
    const boards::BoardWalk walk = weekly_focus::boardWalk(weekStart, std::nullopt, now);
    const weekly_focus::Place place = weekly_focus::nationalPlace(db, weekStart, uid, now);
    struct Row {
        QString id;
        qint64 position = 0;
        qint64 seconds = 0;
    };
    // Positions count from 1 and page offsets from 0, hence position - 1. The bounds answer the
    // edge cases: the leader asks for place 0, the last student for participants + 1, an empty
    // board for place 0, and each gets nothing.
    const auto rowAt = [&](qint64 position) -> std::optional<Row> {
        if (position < 1 || position > place.participants)
            return std::nullopt;
        const Json page = boards::pageOf(db, walk, 1, position - 1);
        if (page.empty())
            return std::nullopt;
        return Row{readString(page[0], "user_id"), position, readInt(page[0], "score")};
    };
    std::vector<Row> podium;
    qint64 podiumAt = 0;
    for (const Json &row : boards::pageOf(db, walk, 3, 0))
        podium.push_back({readString(row, "user_id"), ++podiumAt, readInt(row, "score")});
    // With 40 participants, a student in 12th place gets rows 11 and 13; one who is not on the
    // board gets row 40 ahead and nobody behind.
    const std::optional<Row> ahead = place.mark ? rowAt(place.position - 1) : rowAt(place.participants);
    const std::optional<Row> behind = place.mark ? rowAt(place.position + 1) : std::nullopt;

    QStringList ids;
    for (const Row &r : podium)
        ids.push_back(r.id);
    // An id can be listed twice: a student in second place has both neighbours on the podium too.
    // The hash by id serves both uses from one entry.
    for (const std::optional<Row> &r : {ahead, behind})
        if (r)
            ids.push_back(r->id);
    const QHash<QString, Json> shown = boards::publicRowsOf(db, ids, now);
    const auto rival = [&](const std::optional<Row> &r) {
        return r ? rivalOf(shown, r->id, r->position, r->seconds, uid) : Json(nullptr);
    };
    Json podiumJson = Json::array();
    for (const Row &r : podium)
        podiumJson.push_back(rivalOf(shown, r.id, r.position, r.seconds, uid));
    // A student on the board shows the board's score, to match the rows around it; one who is not
    // shows the seconds of the own history.
    return Json{{"participants", place.participants},
                {"position", place.mark ? Json(place.position) : Json(nullptr)},
                {"seconds", place.mark ? place.mark->score : ownSeconds},
                {"ahead", rival(ahead)},
                {"behind", rival(behind)},
                {"podium", podiumJson}};
}
} // namespace

Json cockpitReply(Database &db, const QString &uid, const QDateTime &now)
{
    // Runs before the reads below, so the history and both boards see whatever it adds.
    weekly_focus::topUpSeededFocus(db, now);
    const QDate today = studyDayOf(now.toSecsSinceEpoch());
    const QDate weekStart = focusWeekStart(today);
    const QDate lastWeekStart = weekStart.addDays(-7);
    const FocusHistory history = historyOf(db, uid);
    // Weeks are keyed by their first day, so lookups must use weekStart and lastWeekStart as
    // computed above. A week without focus is not an error: value() gives 0.
    const QHash<QDate, qint64> ownWeeks = history.weeks();
    const std::vector<Session> todays = sessionsOf(db, uid, today, today);
    const std::vector<WeekResult> weeks = closedWeeks(db, uid, history, today, now);

    const weekly_focus::Place lastWeek = weekly_focus::nationalPlace(db, lastWeekStart, uid, now);
    // The seconds come from the student's own history and stay even without a place on last week's
    // board, where position is null. A board with no participants gives null, not 0.
    Json last{{"seconds", ownWeeks.value(lastWeekStart)},
              {"position", lastWeek.mark ? Json(lastWeek.position) : Json(nullptr)},
              {"participants", lastWeek.participants > 0 ? Json(lastWeek.participants) : Json(nullptr)},
              {"week_start", isoDay(lastWeekStart)}};
    return Json{{"today", cockpitTodayBlock(todays, today)},
                {"week", weekBlock(db, uid, history, today, now)},
                {"records", recordsBlock(history, weeks, today)},
                {"race", cockpitRaceBlock(db, uid, weekStart, ownWeeks.value(weekStart), now)},
                {"last_week", last}};
}

} // namespace kelvra::backend::focus
