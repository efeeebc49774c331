#include "local_backend/rpc/league_boards.h"

#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <array>

namespace kelvra::backend::leagues {

namespace {

constexpr std::array<qint64, kTierCount> kBoardTierFloors{0, 400, 2025, 7225, 21025, 60025};
constexpr char kBoardOrder[] = "xp DESC, reached ASC, user_id ASC";

QString boardTierSql(const QString &xp)
{
    QString sql = QStringLiteral("CASE");
    for (int t = kTierCount - 1; t > 0; --t)
        sql += QStringLiteral(" WHEN %1 >= %2 THEN %3").arg(xp).arg(kBoardTierFloors[size_t(t)]).arg(t);
    return sql + QStringLiteral(" ELSE 0 END");
}

QString boardDay(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// "WITH faces, scores, members(user_id, xp, reached, state_code, tier)": the ranked
// students of the period with what the boards filter and partition on.
QString boardMembersWith(Database &db, Period period, SqlArgs &args, const QDateTime &now)
{
    const QDate today = brasiliaDate(now);
    args = publicFacesArgs(today);
    QString scores;
    if (period == Period::week) {
        const RankingWeek week = rankingWeekOf(now);
        scores = QStringLiteral("scores AS (SELECT user_id, xp, reached FROM league_week_xp WHERE week = ?)");
        args.push_back(boardDay(week.monday));
    } else {
        scores = QStringLiteral("scores AS (SELECT p.user_id, p.xp AS xp, coalesce((SELECT max(l.earned_at) FROM xp_ledger l "
                                "WHERE l.user_id = p.user_id), p.created_at) AS reached FROM user_profiles p WHERE p.xp > 0)");
    }
    return QStringLiteral("WITH %1, %2, members AS (SELECT s.user_id, s.xp, s.reached, p.state_code, %3 AS tier "
                          "FROM scores s JOIN faces f ON f.user_id = s.user_id JOIN user_profiles p ON p.user_id = s.user_id "
                          "WHERE f.ranked AND s.xp > 0)")
        .arg(publicFacesCte(db), scores, boardTierSql(QStringLiteral("p.xp")));
}

QString boardFilterSql(const BoardFilter &filter, SqlArgs &args)
{
    switch (filter.kind) {
    case BoardFilter::Kind::nacional:
        return QStringLiteral("1");
    case BoardFilter::Kind::estadual:
        args.push_back(filter.stateCode);
        return QStringLiteral("state_code = ?");
    case BoardFilter::Kind::liga:
        args.push_back(filter.tier);
        return QStringLiteral("tier = ?");
    case BoardFilter::Kind::amigos:
        args.push_back(filter.followerOf);
        args.push_back(filter.followerOf);
        return QStringLiteral("(user_id = ? OR user_id IN (SELECT following_id FROM user_follows WHERE follower_id = ?))");
    case BoardFilter::Kind::league:
        args.push_back(filter.leagueId);
        return QStringLiteral("user_id IN (SELECT user_id FROM private_league_members WHERE league_id = ?)");
    }
    return QStringLiteral("0");
}

bool boardHasNameStyles(Database &db)
{
    if (!db.tableExists(QStringLiteral("profile_settings")))
        return false;
    const QStringList cols = db.columnsOf(QStringLiteral("profile_settings"));
    return cols.contains(QStringLiteral("name_style")) && cols.contains(QStringLiteral("name_speed"));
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
    SqlArgs args;
    const QString with = boardMembersWith(db, period, args, now);
    const QString where = boardFilterSql(filter, args);
    const bool styles = boardHasNameStyles(db);
    // Position 1 always comes back, so the count is known even past the last page; the
    // viewer and the row just above them come back wherever they are.
    const QString sql = QStringLiteral(
        "%1, ranked AS (SELECT user_id, xp, ROW_NUMBER() OVER (ORDER BY %2) AS position, COUNT(*) OVER () AS participants "
        "FROM members WHERE %3) "
        "SELECT r.position, r.participants, r.xp, r.user_id, p.name, p.username, p.avatar_url, p.avatar_config, "
        "p.xp AS account_xp, p.current_streak, p.state_code, f.show_name, f.show_state%4 "
        "FROM ranked r JOIN user_profiles p ON p.user_id = r.user_id JOIN faces f ON f.user_id = r.user_id%5 "
        "WHERE r.position = 1 OR (r.position > ? AND r.position <= ?) OR r.user_id = ? "
        "OR r.position = (SELECT position - 1 FROM ranked WHERE user_id = ?) ORDER BY r.position")
        .arg(with, QLatin1String(kBoardOrder), where,
             styles ? QStringLiteral(", coalesce(s.name_style, 'none') AS name_style, coalesce(s.name_speed, 'normal') AS name_speed")
                    : QString(),
             styles ? QStringLiteral(" LEFT JOIN profile_settings s ON s.user_id = r.user_id") : QString());
    args.push_back(offset);
    args.push_back(offset + limit);
    args.push_back(viewer);
    args.push_back(viewer);
    const Json rows = db.rows(sql, args);

    Json entries = Json::array();
    qint64 participants = 0;
    std::optional<Json> me;
    std::optional<Json> ahead;
    qint64 myPosition = 0;
    for (const Json &row : rows) {
        if (readString(row, "user_id") == viewer && !viewer.isEmpty()) {
            me = row;
            myPosition = readInt(row, "position");
        }
    }
    for (const Json &row : rows) {
        participants = readInt(row, "participants");
        const qint64 position = readInt(row, "position");
        if (position > offset && position <= offset + limit)
            entries.push_back(boardPublicRow(row, viewer));
        if (myPosition > 1 && position == myPosition - 1)
            ahead = row;
    }
    Json current = nullptr;
    if (me) {
        current = boardPublicRow(*me, viewer);
        current["xp_next_position"] = ahead ? Json(readInt(*ahead, "xp") - readInt(*me, "xp") + 1) : Json(nullptr);
        current["ahead_username"] = ahead ? Json(readString(*ahead, "username")) : Json(nullptr);
    }
    const bool hidden = !viewer.isEmpty() && !publicFaceOf(db, viewer, now).ranked;
    return Json{{"entries", entries},
                {"current_user", current},
                {"participants", participants},
                {"viewer_hidden", hidden},
                {"week_ends_at", isoUtc(rankingWeekOf(now).end)}};
}

Json rankSlots(Database &db, Period period, const QString &viewer, const QDateTime &now)
{
    const auto profile = db.one(QStringLiteral("SELECT state_code, xp FROM user_profiles WHERE user_id = ?"), {viewer});
    const QString state = profile ? readString(*profile, "state_code") : QString();
    const int tier = tierForXp(profile ? readInt(*profile, "xp") : 0);
    SqlArgs args;
    const QString with = boardMembersWith(db, period, args, now);
    const QString sql = QStringLiteral(
        "%1, r AS (SELECT user_id, ROW_NUMBER() OVER (ORDER BY %2) AS nat, "
        "ROW_NUMBER() OVER (PARTITION BY state_code ORDER BY %2) AS st, ROW_NUMBER() OVER (PARTITION BY tier ORDER BY %2) AS lg "
        "FROM members) "
        "SELECT (SELECT count(*) FROM members) AS nat_total, (SELECT count(*) FROM members WHERE state_code = ?) AS st_total, "
        "(SELECT count(*) FROM members WHERE tier = ?) AS lg_total, (SELECT nat FROM r WHERE user_id = ?) AS nat, "
        "(SELECT st FROM r WHERE user_id = ?) AS st, (SELECT lg FROM r WHERE user_id = ?) AS lg")
        .arg(with, QLatin1String(kBoardOrder));
    args.insert(args.end(), {state, tier, viewer, viewer, viewer});
    const Json row = db.one(sql, args).value_or(Json::object());
    return Json{{"nacional", boardSlot(optInt(row, "nat"), readInt(row, "nat_total"))},
                {"estadual", state.isEmpty() ? Json(nullptr) : boardSlot(optInt(row, "st"), readInt(row, "st_total"))},
                {"liga", boardSlot(optInt(row, "lg"), readInt(row, "lg_total"))}};
}

Json weekHistory(Database &db, const QString &viewer, int weeks, const QDateTime &now)
{
    const RankingWeek current = rankingWeekOf(now);
    const QDate first = current.monday.addDays(-7 * weeks);
    SqlArgs args = publicFacesArgs(brasiliaDate(now));
    args.insert(args.end(), {boardDay(first), boardDay(first), boardDay(current.monday), viewer, boardDay(first),
                             boardDay(current.monday), viewer});
    // Only the weeks the viewer has XP in are ranked.
    const QString sql = QStringLiteral(
        "WITH %1, wk AS (SELECT user_id, CAST((julianday(week) - julianday(?)) / 7 AS INTEGER) AS week, xp, reached "
        "FROM league_week_xp WHERE week >= ? AND week < ? AND week IN (SELECT week FROM league_week_xp WHERE user_id = ? "
        "AND week >= ? AND week < ?)), "
        "m AS (SELECT wk.* FROM wk JOIN faces f ON f.user_id = wk.user_id WHERE f.ranked AND wk.xp > 0), "
        "r AS (SELECT user_id, week, xp, ROW_NUMBER() OVER (PARTITION BY week ORDER BY %2) AS position, "
        "COUNT(*) OVER (PARTITION BY week) AS participants FROM m) "
        "SELECT week, xp, position, participants FROM r WHERE user_id = ? ORDER BY week DESC")
        .arg(publicFacesCte(db), QLatin1String(kBoardOrder));
    Json out = Json::array();
    for (const Json &row : db.rows(sql, args)) {
        const QDateTime start = QDateTime(first.addDays(7 * readInt(row, "week")), QTime(3, 0), Qt::UTC);
        out.push_back(Json{{"week_start", isoUtc(start)}, {"xp", readInt(row, "xp")}, {"position", readInt(row, "position")},
                           {"participants", readInt(row, "participants")}});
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
    // No index by week: the planner would then look students up through it one by one;
    // a week's board reads the whole table once.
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
