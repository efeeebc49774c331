#include "local_backend/rpc/league_boards.h"

#include "local_backend/rpc/board_walk.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QHash>

#include <array>

namespace kelvra::backend::leagues {

namespace {

constexpr std::array<qint64, kTierCount> kBoardTierFloors{0, 400, 2025, 7225, 21025, 60025};
QString boardDay(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// The ranked students of a period, walked in board order: each row's profile is `p` and
// its guardian link `g`, so the visibility rule is checked on the rows the walk passes and
// on no other.
boards::BoardWalk boardWalkOf(Period period, const QDate &week, const QDateTime &now)
{
    boards::BoardWalk m;
    const QString ranked = rankedFaceSql(brasiliaDate(now));
    if (period == Period::week) {
        m.from = QStringLiteral("league_week_xp m JOIN user_profiles p ON p.user_id = m.user_id "
                                "LEFT JOIN guardian_links g ON g.user_id = m.user_id");
        m.where = QStringLiteral("m.week = ? AND m.xp > 0 AND ") + ranked;
        m.args.push_back(boardDay(week));
        m.uid = QStringLiteral("m.user_id");
        m.score = QStringLiteral("m.xp");
        m.reached = QStringLiteral("m.reached");
    } else {
        m.from = QStringLiteral("user_profiles p LEFT JOIN guardian_links g ON g.user_id = p.user_id");
        m.where = QStringLiteral("p.xp > 0 AND ") + ranked;
        m.uid = QStringLiteral("p.user_id");
        m.score = QStringLiteral("p.xp");
        m.reached = QStringLiteral("coalesce((SELECT max(l.earned_at) FROM xp_ledger l WHERE l.user_id = p.user_id), p.created_at)");
    }
    return m;
}

// The tier of the account's XP as a range of p.xp, so a tier board walks the XP order.
QString boardTierRangeSql(int tier)
{
    const int t = std::clamp(tier, 0, kTierCount - 1);
    QString sql = t > 0 ? QStringLiteral("p.xp >= %1").arg(kBoardTierFloors[size_t(t)]) : QStringLiteral("1");
    if (t + 1 < kTierCount)
        sql += QStringLiteral(" AND p.xp < %1").arg(kBoardTierFloors[size_t(t + 1)]);
    return sql;
}

void boardFilterInto(boards::BoardWalk &m, const BoardFilter &filter)
{
    switch (filter.kind) {
    case BoardFilter::Kind::nacional:
        return;
    case BoardFilter::Kind::estadual:
        m.where += QStringLiteral(" AND p.state_code = ?");
        m.args.push_back(filter.stateCode);
        return;
    case BoardFilter::Kind::liga:
        m.where += QStringLiteral(" AND ") + boardTierRangeSql(filter.tier);
        return;
    case BoardFilter::Kind::amigos:
        m.where += QStringLiteral(" AND (%1 = ? OR %1 IN (SELECT following_id FROM user_follows WHERE follower_id = ?))").arg(m.uid);
        m.args.push_back(filter.followerOf);
        m.args.push_back(filter.followerOf);
        return;
    case BoardFilter::Kind::league:
        m.where += QStringLiteral(" AND %1 IN (SELECT user_id FROM private_league_members WHERE league_id = ?)").arg(m.uid);
        m.args.push_back(filter.leagueId);
        return;
    }
}

// The public fields of a ranked row, and nothing else of the profile.
Json boardPublicRow(const Json &row, const QString &viewer)
{
    const QString uid = readString(row, "user_id");
    const auto avatar = parseJson(readString(row, "avatar_config"));
    const auto avatarUrl = optString(row, "avatar_url");
    const auto state = optString(row, "state_code");
    const qint64 accountXp = readInt(row, "account_xp");
    return Json{{"position", readInt(row, "position")},
                {"user_id", uid},
                {"name", readInt(row, "show_name") != 0 ? readString(row, "name") : QString()},
                {"username", readString(row, "username")},
                {"avatar_url", avatarUrl ? Json(*avatarUrl) : Json(nullptr)},
                {"avatar_config", avatar && avatar->is_object() ? *avatar : Json::object()},
                {"xp_total", readInt(row, "xp")},
                {"account_xp", accountXp},
                {"tier", tierForXp(accountXp)},
                {"current_streak", readInt(row, "current_streak")},
                {"is_current_user", !viewer.isEmpty() && uid == viewer},
                {"state_code", state && readInt(row, "show_state") != 0 ? Json(*state) : Json(nullptr)},
                {"name_style", readString(row, "name_style", QStringLiteral("none"))},
                {"name_speed", readString(row, "name_speed", QStringLiteral("normal"))}};
}

Json boardSlot(const std::optional<qint64> &pos, qint64 total)
{
    return Json{{"pos", pos ? Json(*pos) : Json(nullptr)}, {"total", total}};
}

} // namespace

RankingWeek rankingWeekOf(const QDateTime &now)
{
    const QDate today = brasiliaDate(now);
    RankingWeek w;
    w.monday = today.addDays(1 - today.dayOfWeek());
    w.start = QDateTime(w.monday, QTime(3, 0), Qt::UTC); // 00:00 at UTC−3
    w.end = w.start.addDays(7);
    return w;
}

qint64 tierFloor(int tier)
{
    return kBoardTierFloors[size_t(std::clamp(tier, 0, kTierCount - 1))];
}

int tierForXp(qint64 xp)
{
    int tier = 0;
    for (int t = 1; t < kTierCount; ++t)
        if (xp >= kBoardTierFloors[size_t(t)])
            tier = t;
    return tier;
}

Json boardPage(Database &db, Period period, const BoardFilter &filter, const QString &viewer, qint64 limit, qint64 offset,
               const QDateTime &now)
{
    boards::BoardWalk walk = boardWalkOf(period, rankingWeekOf(now).monday, now);
    boardFilterInto(walk, filter);
    const Json page = boards::pageOf(db, walk, limit, offset);
    const std::optional<boards::BoardMark> mine = boards::markOf(db, walk, viewer);
    boards::Standing standing;
    if (mine)
        standing = boards::standingOf(db, walk, *mine, true, true);
    else
        standing.participants = boards::countOf(db, walk);

    QStringList ids;
    for (const Json &row : page)
        ids.push_back(readString(row, "user_id"));
    if (mine)
        ids.push_back(viewer);
    if (standing.ahead)
        ids.push_back(readString(*standing.ahead, "user_id"));
    const QHash<QString, Json> shown = boards::publicRowsOf(db, ids, now);
    const auto rowOf = [&](const QString &uid, qint64 position, qint64 xp) {
        Json row = shown.value(uid, Json::object());
        row["user_id"] = uid;
        row["position"] = position;
        row["xp"] = xp;
        return boardPublicRow(row, viewer);
    };

    Json entries = Json::array();
    qint64 position = offset;
    for (const Json &row : page)
        entries.push_back(rowOf(readString(row, "user_id"), ++position, readInt(row, "score")));
    Json current = nullptr;
    if (mine) {
        const std::optional<Json> &ahead = standing.ahead;
        current = rowOf(viewer, standing.position, mine->score);
        current["xp_next_position"] = ahead ? Json(readInt(*ahead, "score") - mine->score + 1) : Json(nullptr);
        current["ahead_username"] =
            ahead ? Json(readString(shown.value(readString(*ahead, "user_id"), Json::object()), "username")) : Json(nullptr);
    }
    const bool hidden = !viewer.isEmpty() && !publicFaceOf(db, viewer, now).ranked;
    return Json{{"entries", entries},
                {"current_user", current},
                {"participants", standing.participants},
                {"viewer_hidden", hidden},
                {"week_ends_at", isoUtc(rankingWeekOf(now).end)}};
}

Json rankSlots(Database &db, Period period, const QString &viewer, const QDateTime &now)
{
    const auto profile = db.one(QStringLiteral("SELECT state_code, xp FROM user_profiles WHERE user_id = ?"), {viewer});
    const QString state = profile ? readString(*profile, "state_code") : QString();
    const int tier = tierForXp(profile ? readInt(*profile, "xp") : 0);
    const boards::BoardWalk walk = boardWalkOf(period, rankingWeekOf(now).monday, now);
    const std::optional<boards::BoardMark> mine = boards::markOf(db, walk, viewer);
    // One pass counts the three boards and, when the viewer is on them, those ahead.
    const QString inState = QStringLiteral("p.state_code = ?");
    const QString inTier = boardTierRangeSql(tier);
    SqlArgs args{state};
    QString aheadSums = QStringLiteral("0 AS nat, 0 AS st, 0 AS lg");
    if (mine) {
        aheadSums = QStringLiteral("sum(CASE WHEN %1 THEN 1 ELSE 0 END) AS nat, sum(CASE WHEN %2 AND %1 THEN 1 ELSE 0 END) AS st, "
                                   "sum(CASE WHEN %3 AND %1 THEN 1 ELSE 0 END) AS lg")
                        .arg(boards::aheadSql(walk), inState, inTier);
        boards::aheadArgs(args, *mine);
        args.push_back(state);
        boards::aheadArgs(args, *mine);
        boards::aheadArgs(args, *mine);
    }
    args.insert(args.end(), walk.args.begin(), walk.args.end());
    const Json row = db.one(QStringLiteral("SELECT count(*) AS nat_total, coalesce(sum(CASE WHEN %1 THEN 1 ELSE 0 END), 0) AS st_total, "
                                           "coalesce(sum(CASE WHEN %2 THEN 1 ELSE 0 END), 0) AS lg_total, %3 FROM %4 WHERE %5")
                                .arg(inState, inTier, aheadSums, walk.from, walk.where),
                            args)
                         .value_or(Json::object());
    const auto slot = [&](const char *ahead, const char *total) {
        return boardSlot(mine ? std::optional<qint64>(readInt(row, ahead) + 1) : std::nullopt, readInt(row, total));
    };
    return Json{{"nacional", slot("nat", "nat_total")},
                {"estadual", state.isEmpty() ? Json(nullptr) : slot("st", "st_total")},
                {"liga", slot("lg", "lg_total")}};
}

Json weekHistory(Database &db, const QString &viewer, int weeks, const QDateTime &now)
{
    const RankingWeek current = rankingWeekOf(now);
    const QDate first = current.monday.addDays(-7 * weeks);
    Json out = Json::array();
    // Only the weeks the viewer has XP in are ranked, and only while the viewer is ranked.
    if (viewer.isEmpty() || !publicFaceOf(db, viewer, now).ranked)
        return out;
    // One pass over those weeks' totals: the ranked students are listed once (not looked up
    // row by row), and each week counts its board and those ahead of the viewer.
    const QString sql = QStringLiteral(
        "WITH v AS (SELECT week, xp, reached FROM league_week_xp WHERE user_id = ? AND week >= ? AND week < ? AND xp > 0) "
        "SELECT v.week, v.xp, count(*) AS n, coalesce(sum(CASE WHEN m.xp > v.xp OR (m.xp = v.xp AND ((v.reached IS NOT NULL "
        "AND (m.reached IS NULL OR m.reached < v.reached)) OR (m.reached IS v.reached AND m.user_id < ?))) THEN 1 ELSE 0 END), 0) "
        "AS ahead FROM v JOIN league_week_xp m ON m.week = v.week WHERE m.xp > 0 AND m.user_id IN (SELECT p.user_id FROM "
        "user_profiles p LEFT JOIN guardian_links g ON g.user_id = p.user_id WHERE %1) GROUP BY v.week ORDER BY v.week DESC")
                            .arg(rankedFaceSql(brasiliaDate(now)));
    for (const Json &week : db.rows(sql, {viewer, boardDay(first), boardDay(current.monday), viewer})) {
        const QDate monday = QDate::fromString(readString(week, "week"), Qt::ISODate);
        out.push_back(Json{{"week_start", isoUtc(QDateTime(monday, QTime(3, 0), Qt::UTC))},
                           {"xp", readInt(week, "xp")},
                           {"position", readInt(week, "ahead") + 1},
                           {"participants", readInt(week, "n")}});
    }
    return out;
}

qint64 allTimePosition(Database &db, const QString &viewer, bool inOwnState, const QDateTime &now)
{
    const Json slots = rankSlots(db, Period::all, viewer, now);
    const Json &s = slots[inOwnState ? "estadual" : "nacional"];
    return s.is_object() ? readInt(s, "pos") : 0;
}

void createLedgerIndexes(Database &db)
{
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS xp_ledger_by_day ON xp_ledger(day, user_id, amount, earned_at)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS xp_ledger_by_user ON xp_ledger(user_id, earned_at)"));
    // A student's XP by day (heat map, records, weeks) from the index alone.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS xp_ledger_by_user_day ON xp_ledger(user_id, day, amount)"));
    // The boards walk these in their order: a week's totals by XP, then the time reached and
    // the id; the accounts by XP for all time; and the profile's ranking fields, so the
    // visibility of each row passed is read from the index alone.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS league_week_xp_board ON league_week_xp(week, xp DESC, reached, user_id)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS user_profiles_by_xp ON user_profiles(xp DESC)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS user_profiles_ranking_face ON user_profiles(user_id, show_in_rankings, "
                           "birth_month, birth_year, state_code, xp)"));
    // Every credit adds to its week's total (the week of its Brasília day, from Monday).
    db.execScript(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS xp_ledger_week_totals AFTER INSERT ON xp_ledger BEGIN "
        "INSERT INTO league_week_xp(user_id, week, xp, reached) "
        "VALUES (NEW.user_id, date(NEW.day, 'weekday 0', '-6 days'), NEW.amount, NEW.earned_at) "
        "ON CONFLICT(user_id, week) DO UPDATE SET xp = xp + excluded.xp, reached = max(reached, excluded.reached); END;"));
    db.exec(QStringLiteral("DELETE FROM league_week_xp"));
    db.exec(QStringLiteral("INSERT INTO league_week_xp(user_id, week, xp, reached) SELECT user_id, date(day, 'weekday 0', '-6 days'), "
                           "sum(amount), max(earned_at) FROM xp_ledger GROUP BY user_id, date(day, 'weekday 0', '-6 days')"));
}

TableSpec weekTotalsTable()
{
    TableSpec t;
    t.name = QStringLiteral("league_week_xp");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("week")).notNull(),
                 col::integer(QStringLiteral("xp")).notNull().byDefault(0), col::timestamp(QStringLiteral("reached"))};
    t.primaryKey = {QStringLiteral("user_id"), QStringLiteral("week")};
    t.policy = TablePolicy::closed();
    return t;
}

} // namespace kelvra::backend::leagues
