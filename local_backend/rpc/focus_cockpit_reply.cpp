// The cockpit: today, the week and its goal, the records, this week's race and last week.

#include "local_backend/rpc/focus_replies.h"
#include "local_backend/rpc/focus_seed.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend::focus {

namespace {
constexpr qint64 kCockpitCreditCap = 57'600; // the XP rule's 16 hours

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
    return Json{{"day", isoDay(today)},        {"focus_seconds", focus},
                {"sessions", sessions},        {"break_seconds", breaks},
                {"xp_credited_seconds", std::min(focus, kCockpitCreditCap)},
                {"items", items}};
}

struct RivalProfile {
    Json name, username, avatarUrl;
};

RivalProfile rivalProfileOf(Database &db, const QString &uid)
{
    auto row = db.one(QStringLiteral("SELECT name, username, avatar_url FROM user_profiles WHERE user_id = ?"), {uid});
    if (!row) // a seeded student of the race
        row = db.one(QStringLiteral("SELECT name, username, NULL AS avatar_url FROM focus_seed_students WHERE user_id = ?"), {uid});
    if (!row)
        return {Json(nullptr), Json(nullptr), Json(nullptr)};
    auto text = [&](const char *key) {
        const Json &v = row->value(key, Json());
        return v.is_string() ? v : Json(nullptr);
    };
    return {text("name"), text("username"), text("avatar_url")};
}

Json rivalAtPlace(Database &db, const Standing &standing, int position, const QString &uid)
{
    if (position < 1 || position > standing.participants)
        return Json(nullptr);
    const auto &[id, seconds] = standing.order[size_t(position - 1)];
    const RivalProfile p = rivalProfileOf(db, id);
    return Json{{"position", position}, {"name", p.name},       {"username", p.username},
                {"avatar_url", p.avatarUrl}, {"seconds", seconds}, {"is_me", id == uid}};
}

Json cockpitRaceBlock(Database &db, const QString &uid, const Standing &standing)
{
    Json race{{"participants", standing.participants}, {"seconds", standing.seconds}};
    if (standing.position) {
        race["position"] = *standing.position;
        race["ahead"] = rivalAtPlace(db, standing, *standing.position - 1, uid);
        race["behind"] = rivalAtPlace(db, standing, *standing.position + 1, uid);
    } else {
        race["position"] = nullptr;
        race["ahead"] = standing.participants > 0 ? rivalAtPlace(db, standing, standing.participants, uid) : Json(nullptr);
        race["behind"] = nullptr;
    }
    Json podium = Json::array();
    for (int p = 1; p <= std::min(3, standing.participants); ++p)
        podium.push_back(rivalAtPlace(db, standing, p, uid));
    race["podium"] = podium;
    return race;
}
} // namespace

Json cockpitReply(Database &db, const QString &uid, const QDateTime &now)
{
    topUpSeedWeek(db, now);
    const QDate today = studyDayOf(now.toSecsSinceEpoch());
    const QDate monday = focusWeekStart(today);
    const FocusHistory history = historyOf(db, uid);
    const std::vector<Session> todays = sessionsOf(db, uid, today, today);
    const std::vector<WeekResult> weeks = closedWeeks(db, uid, history, today);

    const WeekTotals totals = weekTotals(db, uid, history.weeks(), monday.addDays(-7), monday.addDays(7));
    const Standing thisWeek = standingOf(totals.value(monday), uid);
    const Standing lastWeek = standingOf(totals.value(monday.addDays(-7)), uid);

    Json last{{"seconds", lastWeek.seconds},
              {"position", lastWeek.position ? Json(*lastWeek.position) : Json(nullptr)},
              {"participants", lastWeek.participants > 0 ? Json(lastWeek.participants) : Json(nullptr)},
              {"week_start", isoDay(monday.addDays(-7))}};
    return Json{{"today", cockpitTodayBlock(todays, today)},
                {"week", weekBlock(db, uid, history, today, now)},
                {"records", recordsBlock(history, weeks, today)},
                {"race", cockpitRaceBlock(db, uid, thisWeek)},
                {"last_week", last}};
}

} // namespace kelvra::backend::focus
