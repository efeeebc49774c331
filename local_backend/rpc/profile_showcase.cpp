// The showcase of a profile, its performance breakdown and the 30-day XP comparison, all
// computed from the server's own tables: XP from the ledger by Brasília day, answers from
// both banks, focus from the timer's sessions, emblems from the achievements.
//
// What a visitor gets is decided here and nowhere else: a block the owner hides is left
// out (not flagged), the owner-only blocks (missions, the emblems within reach, the titles)
// go to the owner alone, and the minor rules hold over the owner's switches.

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/board_walk.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/focus_replies.h"
#include "local_backend/rpc/league_boards.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/profile_procedures.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/rpc/timer_weekly_ranking.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/seed_files.h"

#include <QSet>
#include <algorithm>

namespace kelvra::backend::profile {

namespace {

// Used as an exclusive lower bound (day > today - 365), so the window holds 365 dates with today
// counted in. Seen on 2024-12-31 the bound is 2024-01-01 and the first day that can appear is
// 2024-01-02.
constexpr int kShowcaseHeatmapDays = 365;
constexpr int kShowcaseRecentEmblems = 5;
constexpr int kShowcaseNearEmblems = 3;
// Also an exclusive lower bound, see comparisonSeries: 30 dates ending today.
constexpr int kComparisonDays = 30;

// Indexed directly by the result of leagues::tierForXp, with no bounds check at the places that
// read it, so this list must keep one entry for each tier that function can return, lowest first.
// The literals are UTF-8 and have to go through QString::fromUtf8 because of the accent in
// "Implacável".
const char *const kShowcaseLeagueTitles[] = {"Aspirante", "Desafiante", "Veterano", "Implacável", "Fera", "Lenda"};

// The text form of a date for both SQL arguments and replies. Year-month-day with fixed widths
// sorts as text in date order, which is what lets the queries below compare the day column with <,
// > and >=.
QString showcaseDay(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// Resolves the equipped code against what the student holds at this moment, on each read, instead
// of trusting the stored setting. The result is null or an object with code, label and tier. The
// emblems must be the owner's own rows, since ownership is read from their is_unlocked.
Json showcaseTitleOf(Database &db, const QString &uid, const Json &settings, qint64 xp, const Json &emblems)
{
    const auto code = optString(settings, "equipped_title");
    if (!code)
        return nullptr;
    // The league title is not an emblem: it follows the current XP, so its label changes by itself
    // when the student crosses into another league.
    const int tier = leagues::tierForXp(xp);
    // Six leagues share five display tiers: index 0 gives tier 1, index 4 gives 5, and index 5
    // would give 6 but is capped at 5, so "Fera" and "Lenda" look alike in tier and differ in
    // label.
    if (*code == QLatin1String("liga"))
        return Json{{"code", "liga"}, {"label", QString::fromUtf8(kShowcaseLeagueTitles[tier])}, {"tier", std::min(5, tier + 1)}};
    // An emblem counts only if it is unlocked, has the equipped code and carries a title that is a
    // string; a null title does not match.
    for (const Json &e : emblems)
        if (readBool(e, "is_unlocked") && readString(e, "code") == *code && e.contains("title") && e["title"].is_string())
            return Json{{"code", *code}, {"label", e["title"]}, {"tier", readInt(e, "tier", 1)}};
    (void)db;
    (void)uid;
    return nullptr; // a title no longer owned is not worn
}

// Builds a sparse list of [day, xp] pairs, oldest first. Days without a ledger entry are absent,
// not zero, so the reader has to fill the gaps.
Json showcaseHeatmap(Database &db, const QString &uid, const QDate &today)
{
    // One student can have several ledger entries on the same day, hence the sum by day. The
    // strict > on the day keeps the window at kShowcaseHeatmapDays dates.
    const Json rows = db.rows(QStringLiteral("SELECT day, sum(amount) AS xp FROM xp_ledger WHERE user_id = ? AND day > ? "
                                             "GROUP BY day ORDER BY day"),
                              {uid, showcaseDay(today.addDays(-kShowcaseHeatmapDays))});
    // Starting from an explicit array makes a student without XP come out as [] and not as null.
    Json out = Json::array();
    for (const Json &r : rows)
        out.push_back(Json::array({readString(r, "day"), readInt(r, "xp")}));
    return out;
}

// Merges two places that hold streak numbers: the user_streaks row when there is one, and the
// profile row. showcaseReply also takes the longest value from here for the records block.
Json showcaseStreak(Database &db, const QString &uid, const Json &profileRow)
{
    const auto row = db.one(QStringLiteral("SELECT current_streak, longest_streak, last_activity_date FROM user_streaks WHERE user_id = ?"),
                            {uid});
    // The two sources are not mixed for the current streak: an existing user_streaks row wins even
    // when its number is lower than the profile's.
    const qint64 current = row ? readInt(*row, "current_streak") : readInt(profileRow, "current_streak");
    // For the longest streak the higher of the two sources wins, so a lagging row cannot lower a
    // record.
    const qint64 longest = std::max(row ? readInt(*row, "longest_streak") : 0, readInt(profileRow, "longest_streak"));
    const auto last = row ? optString(*row, "last_activity_date") : std::nullopt;
    // The longest is raised to the current one when needed: with 9 stored as the longest and 12 as
    // the current, the reply says 12 for both. Without a user_streaks row last_activity is null.
    return Json{{"current", current}, {"last_activity", last ? Json(*last) : Json(nullptr)}, {"longest", std::max(current, longest)}};
}

// One ranking spot with the best position the server has seen, kept as it improves.
Json showcaseRankSpot(Database &db, const QString &uid, const char *scope, const QString &code, const Json &slot,
                      const QDateTime &now)
{
    // No slot or no positive position means the student has no place in this scope. Returning
    // before the insert keeps a meaningless 0 from being stored as an unbeatable best.
    if (!slot.is_object() || readInt(slot, "pos") <= 0)
        return nullptr;
    const qint64 pos = readInt(slot, "pos");
    const qint64 of = readInt(slot, "total");
    // Reading a showcase therefore writes to the database. The row is replaced only by a strictly
    // lower position: with a best of 12, a visit at 15 changes nothing and a visit at 8 stores 8
    // with its total and time. An equal position keeps the older best_of and best_at, so the date
    // stays that of the first time it was seen.
    db.exec(QStringLiteral("INSERT INTO profile_rank_bests(user_id, scope, best, best_of, best_at) VALUES(?, ?, ?, ?, ?) "
                           "ON CONFLICT(user_id, scope) DO UPDATE SET best = excluded.best, best_of = excluded.best_of, "
                           "best_at = excluded.best_at WHERE excluded.best < profile_rank_bests.best"),
            {uid, QString::fromLatin1(scope), QVariant(pos), QVariant(of), timestampText(now)});
    // Read back after the upsert, because the row may still hold an older and better place than
    // the one just offered.
    const auto best = db.one(QStringLiteral("SELECT best, best_of, best_at FROM profile_rank_bests WHERE user_id = ? AND scope = ?"),
                             {uid, QString::fromLatin1(scope)});
    return Json{{"code", code},
                {"pos", pos},
                {"of", of},
                {"best", best ? readInt(*best, "best") : pos},
                {"best_of", best ? readInt(*best, "best_of") : of},
                {"best_at", best ? Json(readString(*best, "best_at")) : Json(nullptr)}};
}

// Both spots come from one call for the all-time period. Each is null when the student has no
// place there, and the state spot is also null without a state code, in which case no best is
// recorded for it.
Json showcaseRank(Database &db, const QString &uid, const Json &profileRow, const QDateTime &now)
{
    // The slots carry Portuguese keys while the reply and the stored scopes use English ones; the
    // null default of value() lets a missing slot fall into the early return of showcaseRankSpot.
    const Json slots = leagues::rankSlots(db, leagues::Period::all, uid, now);
    const auto state = optString(profileRow, "state_code");
    return Json{{"national", showcaseRankSpot(db, uid, "national", QStringLiteral("BR"), slots.value("nacional", Json()), now)},
                {"state", state ? showcaseRankSpot(db, uid, "state", *state, slots.value("estadual", Json()), now) : Json(nullptr)}};
}

// The owner's places on the national weekly focus board, as everyone's board ranks them:
// the visibility and minor rules of the rankings hold, so a student who is on no board
// (hidden, refused by a guardian, an unlinked minor) has no place here either.
struct ShowcaseFocusPlaces {
    // Null, not 0, stands for "no place". weekPos can be null while weekOf holds a number: the
    // student has no mark on this week's board yet, but the board has others.
    Json weekPos = nullptr;
    Json weekOf = nullptr;
    // Filled only when the student focused in the week right before the current one; an older week
    // does not stand in for it.
    Json lastWeek = nullptr;
    int wins = 0;
    int podiums = 0;
    // Closed weeks with focus time, the base against which wins and podiums are read. The running
    // week is not counted.
    qint64 weeksRanked = 0;
};

// Places are recomputed from the weekly boards on each call. The cost grows with the student's
// past, since each closed week with focus time needs its own look at a board.
ShowcaseFocusPlaces showcaseFocusPlaces(Database &db, const QString &uid, const QDate &monday, const QDateTime &now)
{
    ShowcaseFocusPlaces out;
    // Leaves the defaults in place: null positions and zero counts, past weeks included.
    if (!publicFaceOf(db, uid, now).ranked)
        return out;
    const boards::BoardWalk thisWeek = weekly_focus::boardWalk(monday, std::nullopt, now);
    // The mark is what ranks the student on the board. Without one there is no position to work
    // out, so only the size of the board is filled in.
    if (const auto mark = boards::markOf(db, thisWeek, uid)) {
        const boards::Standing standing = boards::standingOf(db, thisWeek, *mark, true, false);
        out.weekPos = standing.position;
        out.weekOf = standing.participants;
    } else {
        out.weekOf = boards::countOf(db, thisWeek);
    }
    // The closed weeks: last week's place in full, the earlier ones only as far as a podium.
    const QDate lastMonday = monday.addDays(-7);
    // "week < monday" keeps the running week out, so a lead that can still be lost is not counted
    // as a win. Weeks of zero seconds are skipped and do not raise weeksRanked.
    for (const Json &week : db.rows(QStringLiteral("SELECT week, seconds, reached FROM focus_week_totals WHERE user_id = ? "
                                                   "AND week < ? AND seconds > 0 ORDER BY week"),
                                    {uid, showcaseDay(monday)})) {
        const QDate weekMonday = QDate::fromString(readString(week, "week"), Qt::ISODate);
        const auto reached = optString(week, "reached");
        // The mark is rebuilt from the totals row already in hand, which spares a markOf lookup
        // per week. A missing reached time is passed on as a null QVariant, not as an empty text.
        const boards::BoardMark mark{readInt(week, "seconds"), reached ? QVariant(*reached) : QVariant(), uid};
        const boards::BoardWalk walk = weekly_focus::boardWalk(weekMonday, std::nullopt, now);
        qint64 position = 0;
        // Last week is the one closed week whose place and board size are shown, so it alone needs
        // the full standing.
        if (weekMonday == lastMonday) {
            const boards::Standing standing = boards::standingOf(db, walk, mark, true, false);
            position = standing.position;
            out.lastWeek = Json{{"pos", standing.position}, {"of", standing.participants}};
        } else {
            // Place is the number ahead plus one: nobody ahead is 1st, two ahead is 3rd. The value
            // is only compared with 1 and 3 below, so do not show it as an exact place; beyond the
            // podium it need not be one.
            position = boards::aheadCountOf(db, walk, mark, 3) + 1;
        }
        ++out.weeksRanked;
        // A win is also a podium: a 1st place raises both counts, so wins can never exceed
        // podiums.
        out.wins += position == 1 ? 1 : 0;
        out.podiums += position <= 3 ? 1 : 0;
    }
    return out;
}

// Joins the weekly places with records summed from the focus days. An empty history gives nullopt,
// and showcaseReply then leaves the "focus" key out instead of sending zeros.
std::optional<Json> showcaseFocus(Database &db, const QString &uid, const focus::FocusHistory &history, const QDateTime &now)
{
    if (history.days.isEmpty())
        return std::nullopt;
    // The week is taken from the Brasília date, not the UTC one, so it turns at the students' own
    // midnight.
    const QDate monday = focus::focusWeekStart(brasiliaDate(now));
    const ShowcaseFocusPlaces places = showcaseFocusPlaces(db, uid, monday, now);
    qint64 total = 0;
    QDate bestDay;
    qint64 bestDaySecs = 0;
    QMap<QDate, qint64> months;
    // One pass gathers the total, the best day and the month sums. The map runs in date order and
    // the comparison is strict, so between equal days the earliest keeps the record.
    for (auto it = history.days.cbegin(); it != history.days.cend(); ++it) {
        total += it.value();
        if (it.value() > bestDaySecs) {
            bestDaySecs = it.value();
            bestDay = it.key();
        }
        // Each day is filed under the first of its month: 2025-03-02 and 2025-03-14 both add to
        // 2025-03-01. A month not seen before starts at 0.
        months[QDate(it.key().year(), it.key().month(), 1)] += it.value();
    }
    QDate bestMonth;
    qint64 bestMonthSecs = 0;
    // Needs the finished month sums, so it cannot join the loop above. Ties again go to the
    // earliest month.
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        if (it.value() > bestMonthSecs) {
            bestMonthSecs = it.value();
            bestMonth = it.key();
        }
    // The month is sent as its first day (2025-03-01 for March 2025), and the longest session's
    // start is converted from epoch seconds in UTC. Podiums appear both here and at the top level
    // of the block.
    Json records{{"podiums", places.podiums},
                 {"weeks_ranked", places.weeksRanked},
                 {"total_seconds", total},
                 {"total_sessions", history.sessions},
                 {"best_day", Json{{"seconds", bestDaySecs}, {"day", showcaseDay(bestDay)}}},
                 {"best_month", Json{{"seconds", bestMonthSecs}, {"month", showcaseDay(bestMonth)}}},
                 {"longest_session",
                  Json{{"seconds", history.longestSeconds},
                       {"at", isoUtc(QDateTime::fromSecsSinceEpoch(history.longestStartSecs, Qt::UTC))}}}};
    return Json{{"week_pos", places.weekPos},
                {"week_of", places.weekOf},
                {"last_week", places.lastWeek},
                {"wins", places.wins},
                {"podiums", places.podiums},
                {"records", records}};
}

// Sums a half-open range: from is included, to is not. Callers pass the day after the last one
// they want, such as a Monday and the next Monday for one week.
qint64 showcaseFocusSecondsBetween(const focus::FocusHistory &history, const QDate &from, const QDate &to)
{
    qint64 total = 0;
    // lowerBound lands on the first focus day at or after from, even if from itself has none. A
    // from later than to adds nothing and gives 0.
    for (auto it = history.days.lowerBound(from); it != history.days.cend() && it.key() < to; ++it)
        total += it.value();
    return total;
}

// Gathers the student's bests since the start. A record without data is null; the longest streak
// is handed in by the caller so that it agrees with the streak block.
Json showcaseRecords(Database &db, const QString &uid, qint64 longestStreak)
{
    // Equal days are settled by the earliest one. Because of the GROUP BY, a student without
    // ledger entries yields no row at all, not a row with a null sum, and that is what turns into
    // null below.
    const auto day = db.one(QStringLiteral("SELECT day, sum(amount) AS xp FROM xp_ledger WHERE user_id = ? GROUP BY day "
                                           "ORDER BY xp DESC, day LIMIT 1"),
                            {uid});
    // Weeks from Monday: the day's date moved back by its weekday (SQLite: 0 is Sunday).
    const auto week = db.one(QStringLiteral("SELECT date(day, '-' || ((CAST(strftime('%w', day) AS INTEGER) + 6) % 7) || ' days') "
                                            "AS week_start, sum(amount) AS xp FROM xp_ledger WHERE user_id = ? "
                                            "GROUP BY week_start ORDER BY xp DESC, week_start LIMIT 1"),
                             {uid});
    // UNION ALL is needed: a plain UNION would merge the equal dates and count each day once. The
    // ledger already holds a Brasília day, but answers hold a time, so three hours are taken off
    // first: 02:30 on the 10th counts for the 9th. Each half has its own placeholder, hence uid
    // twice.
    const auto questions = db.one(QStringLiteral("SELECT d AS day, count(*) AS n FROM ("
                                                 "SELECT date(answered_at, '-3 hours') AS d FROM question_attempts WHERE user_id = ? "
                                                 "UNION ALL SELECT date(answered_at, '-3 hours') FROM enem_attempts WHERE user_id = ?) "
                                                 "GROUP BY d ORDER BY n DESC, d LIMIT 1"),
                                  {uid, uid});
    return Json{{"best_day_xp", day ? Json{{"xp", readInt(*day, "xp")}, {"day", readString(*day, "day")}} : Json(nullptr)},
                {"best_week_xp",
                 week ? Json{{"xp", readInt(*week, "xp")}, {"week_start", readString(*week, "week_start")}} : Json(nullptr)},
                {"best_day_questions",
                 questions ? Json{{"count", readInt(*questions, "n")}, {"day", readString(*questions, "day")}} : Json(nullptr)},
                {"longest_streak", longestStreak}};
}

// XP in the half-open range [from, to). coalesce turns the NULL that sum gives over no rows into
// 0.
qint64 showcaseLedgerXp(Database &db, const QString &uid, const QDate &from, const QDate &to)
{
    return db.scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM xp_ledger WHERE user_id = ? AND day >= ? AND day < ?"),
                     {uid, showcaseDay(from), showcaseDay(to)})
        .toLongLong();
}

// Compares the running week, Monday to Sunday, with the one before and with the best week on
// record.
Json showcaseWeek(Database &db, const QString &uid, const focus::FocusHistory &history, const QDate &today)
{
    const QDate monday = focus::mondayOf(today);
    // Groups ledger days by their Monday, as showcaseRecords does, and the two expressions must
    // stay in step. Going back (w + 6) % 7 days moves Sunday (0) back 6, Monday (1) back 0 and
    // Wednesday (3) back 2. The running week takes part, so best_xp equals xp while the student is
    // setting a new best.
    const qint64 best = db.scalar(QStringLiteral("SELECT coalesce(max(xp), 0) FROM (SELECT sum(amount) AS xp FROM xp_ledger "
                                                 "WHERE user_id = ? GROUP BY date(day, '-' || ((CAST(strftime('%w', day) AS "
                                                 "INTEGER) + 6) % 7) || ' days'))"),
                                  {uid})
                           .toLongLong();
    // DISTINCT because a day with several ledger entries is still one active day; the result lies
    // between 0 and 7.
    const qint64 active = db.scalar(QStringLiteral("SELECT count(DISTINCT day) FROM xp_ledger WHERE user_id = ? AND day >= ? AND day < ?"),
                                    {uid, showcaseDay(monday), showcaseDay(monday.addDays(7))})
                              .toLongLong();
    // This Monday is the excluded end of the previous week and the included start of this one, so
    // its XP is counted once.
    return Json{{"xp", showcaseLedgerXp(db, uid, monday, monday.addDays(7))},
                {"active_days", active},
                {"prev_xp", showcaseLedgerXp(db, uid, monday.addDays(-7), monday)},
                {"focus_seconds", showcaseFocusSecondsBetween(history, monday, monday.addDays(7))},
                {"best_xp", best}};
}

// Question counts come from the counters on the profile row and are not recounted here. Focus runs
// from a start date in 2000 up to today, with tomorrow as the excluded end.
Json showcaseStats(Database &db, const QString &uid, const Json &profileRow, const focus::FocusHistory &history, const QDate &today)
{
    const qint64 simulations = simHandedInCount(db, uid);
    return Json{{"questions", readInt(profileRow, "total_questions_answered")},
                {"correct", readInt(profileRow, "correct_answers")},
                {"simulations", simulations},
                {"focus_seconds", showcaseFocusSecondsBetween(history, QDate(2000, 1, 1), today.addDays(1))}};
}

// Sorts the emblem rows into counts, the showcase, the recent ones and, for the owner, the titles
// and the emblems within reach. The rows come in already loaded, and nothing is written.
Json showcaseAchievements(Database &db, const QString &uid, const Json &settings, const Json &emblems, qint64 xp, bool owner)
{
    // Lets the saved ids be looked up directly while keeping the order in which the owner saved
    // them.
    QHash<QString, Json> byId;
    Json unlocked = Json::array();
    // The five keys are set up front so that a tier without emblems still shows as 0.
    Json byTier{{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}};
    for (const Json &e : emblems) {
        byId.insert(readString(e, "id"), e);
        if (readBool(e, "is_unlocked")) {
            unlocked.push_back(e);
            // The clamp keeps the key among those five: tier 0 counts as "1" and tier 9 as "5". An
            // unknown key would be created as null by operator[], and reading a number from null
            // throws.
            const std::string tier = std::to_string(std::clamp<qint64>(readInt(e, "tier", 1), 1, 5));
            byTier[tier] = byTier[tier].get<qint64>() + 1;
        }
    }
    Json pinned = Json::array();
    // A saved id that matches no emblem, or one that is not unlocked, is passed over without an
    // error.
    for (const QString &id : readStringList(settings, "showcase_achievements"))
        if (byId.contains(id) && readBool(byId.value(id), "is_unlocked"))
            pinned.push_back(byId.value(id));
    // Must be taken before the fallback fills the same list, or the reply would claim an own
    // choice for an automatic one. If none of the saved ids is valid, that counts as no choice.
    const bool ownPick = !pinned.empty();
    if (!ownPick) {
        // Nothing pinned: the highest tiers unlocked, newest first among equals.
        Json best = unlocked;
        std::stable_sort(best.begin(), best.end(), [](const Json &a, const Json &b) {
            if (readInt(a, "tier", 1) != readInt(b, "tier", 1))
                return readInt(a, "tier", 1) > readInt(b, "tier", 1);
            // The times are compared as text, so newest first holds only as long as they share one
            // format that sorts by date.
            return readString(a, "unlocked_at") > readString(b, "unlocked_at");
        });
        for (size_t i = 0; i < best.size() && i < size_t(kShowcaseSlots); ++i)
            pinned.push_back(best[i]);
    }
    // A copy, because unlocked is still needed whole and in its own order for the count and the
    // titles.
    Json recent = unlocked;
    std::stable_sort(recent.begin(), recent.end(),
                     [](const Json &a, const Json &b) { return readString(a, "unlocked_at") > readString(b, "unlocked_at"); });
    // The size check must come first: with fewer than five entries, begin() + 5 would point past
    // the end.
    if (recent.size() > size_t(kShowcaseRecentEmblems))
        recent.erase(recent.begin() + kShowcaseRecentEmblems, recent.end());
    // Mind the names: "pinned" is the flag telling whether the owner chose, and "showcase" is the
    // list itself. "total" counts the locked and secret emblems too.
    Json block{{"unlocked", qint64(unlocked.size())},
               {"total", qint64(emblems.size())},
               {"slots", kShowcaseSlots},
               {"by_tier", byTier},
               {"pinned", ownPick},
               {"showcase", pinned},
               {"recent", recent}};
    // These keys are absent for a visitor, not empty.
    if (owner) {
        const int tier = leagues::tierForXp(xp);
        // The league title heads the list without any emblem behind it. It has to match what
        // showcaseTitleOf builds for "liga", including the cap at tier 5.
        Json titles = Json::array({Json{{"code", "liga"}, {"label", QString::fromUtf8(kShowcaseLeagueTitles[tier])},
                                        {"tier", std::min(5, tier + 1)}}});
        // An emblem can be unlocked and give no title; a missing, null or empty one is left out of
        // the choice.
        for (const Json &e : unlocked)
            if (e.contains("title") && e["title"].is_string() && !e["title"].get<QString>().isEmpty())
                titles.push_back(Json{{"code", e["code"]}, {"label", e["title"]}, {"tier", readInt(e, "tier", 1)}});
        // Near is on the way: a reached target is due (the student's next catalogue read
        // holds it), not near.
        Json near = Json::array();
        // Secret emblems are skipped even when there is progress on them, so the list does not
        // give them away.
        for (const Json &e : emblems)
            if (!readBool(e, "is_unlocked") && !readBool(e, "is_secret") && readInt(e, "progress_value") > 0
                && readInt(e, "progress_value") < readInt(e, "requirement_value"))
                near.push_back(e);
        // Ordered by share of the target, not by raw count: 8 of 10 (0.8) comes before 50 of 100
        // (0.5). The cast to double matters, since whole-number division would make each share 0.
        // The filter above already leaves only targets of 2 or more.
        std::stable_sort(near.begin(), near.end(), [](const Json &a, const Json &b) {
            return double(readInt(a, "progress_value")) / double(std::max<qint64>(1, readInt(a, "requirement_value")))
                   > double(readInt(b, "progress_value")) / double(std::max<qint64>(1, readInt(b, "requirement_value")));
        });
        if (near.size() > size_t(kShowcaseNearEmblems))
            near.erase(near.begin() + kShowcaseNearEmblems, near.end());
        // Near entries carry their value under "progress" as well. This runs after the cut, so
        // only the entries that are sent get the extra key.
        for (Json &e : near)
            e["progress"] = e["progress_value"];
        block["titles"] = titles;
        block["near"] = near;
    }
    (void)db;
    (void)uid;
    return block;
}

// The small olympiad object shared by featured, medals and goals. An id without a row gives null,
// and each caller decides whether to drop the entry or keep it.
Json showcaseOlympiadRef(Database &db, const QString &id)
{
    const auto row = db.one(QStringLiteral("SELECT id, short_name, name, slug FROM olympiads WHERE id = ?"), {id});
    if (!row)
        return nullptr;
    return Json{{"id", readString(*row, "id")},
                {"short_name", readString(*row, "short_name", readString(*row, "name"))},
                {"name", readString(*row, "name")},
                {"slug", readString(*row, "slug")}};
}

// The olympiad's next exam on the seeded calendar (the one the calendar screen shows): the
// first "prova" from today on, or null.
Json showcaseNextExam(const QString &slug, const QDate &today)
{
    const Json &calendar = seed::calendar();
    const auto years = calendar.find("years");
    // A calendar without a "years" object counts as one without exams, not as an error.
    if (years == calendar.end() || !years->is_object())
        return nullptr;
    // Holds the earliest match so far. The whole calendar is walked, so neither the order of the
    // years nor that of the events matters.
    std::optional<std::pair<QDateTime, Json>> best;
    for (const auto &[year, events] : years->items()) {
        (void)year;
        for (const Json &e : events) {
            if (readString(e, "olympiad") != slug || readString(e, "type") != QLatin1String("prova"))
                continue;
            const QDateTime when = QDateTime::fromString(readString(e, "start_date"), Qt::ISODate);
            // Skips dates that do not parse, past days, and exams no earlier than the one held, so
            // the first found wins a tie. Only the date is set against today: an exam held this
            // morning still counts this afternoon.
            if (!when.isValid() || when.date() < today || (best && best->first <= when))
                continue;
            best.emplace(when, Json{{"date", readString(e, "start_date")}, {"title", readString(e, "title")}, {"stage", e.value("stage", Json())}});
        }
    }
    return best ? best->second : Json(nullptr);
}

// Featured olympiads are always in the block, while medals and goals appear only when their flag
// is set. The history comes as a function so that the focus sessions are read only if a
// focus_hours goal asks for them.
Json showcaseOlympics(Database &db, const QString &uid, const Json &settings, const Json &profileRow,
                      const std::function<const focus::FocusHistory &()> &history, bool medals, bool goals, const QDate &today)
{
    Json featured = Json::array();
    // Keeps the owner's order and drops ids whose olympiad no longer has a row.
    for (const QString &id : readStringList(settings, "featured_olympiads"))
        if (Json ref = showcaseOlympiadRef(db, id); !ref.is_null())
            featured.push_back(ref);
    Json block{{"featured", featured}};
    if (medals) {
        Json list = Json::array();
        // Unlike a featured olympiad, a medal stays in the list when its olympiad has no row; its
        // "olympiad" is then null.
        for (const Json &r : db.rows(QStringLiteral("SELECT id, olympiad_id, year, result FROM profile_olympic_results WHERE user_id = ? "
                                                    "ORDER BY year DESC, created_at DESC"),
                                     {uid}))
            list.push_back(Json{{"id", readString(r, "id")},
                                {"olympiad", showcaseOlympiadRef(db, readString(r, "olympiad_id"))},
                                {"year", readInt(r, "year")},
                                {"result", readString(r, "result")}});
        block["medals"] = list;
    }
    if (goals) {
        Json list = Json::array();
        for (const Json &r : db.rows(QStringLiteral("SELECT * FROM profile_goals WHERE user_id = ? ORDER BY year, created_at"), {uid})) {
            Json g{{"id", readString(r, "id")}, {"year", readInt(r, "year")}, {"kind", readString(r, "kind")}};
            // The two kinds of goal have different keys: an olympiad goal has target_result,
            // next_exam and result, and any other kind has metric, target_value and progress.
            if (readString(r, "kind") == QLatin1String("olympiad")) {
                const QString olympiad = readString(r, "olympiad_id");
                g["olympiad"] = showcaseOlympiadRef(db, olympiad);
                g["target_result"] = readString(r, "target_result");
                // Searched from today on, whatever the year of the goal.
                g["next_exam"] = showcaseNextExam(readString(g["olympiad"], "slug"), today);
                // Only a result of the goal's own year settles it; a medal in the same olympiad
                // from another year leaves "result" null.
                const auto won = db.one(QStringLiteral("SELECT result FROM profile_olympic_results WHERE user_id = ? AND olympiad_id = ? "
                                                       "AND year = ?"),
                                        {uid, olympiad, QVariant(readInt(r, "year"))});
                g["result"] = won ? Json(readString(*won, "result")) : Json(nullptr);
            } else {
                // The profile metrics are running totals, not counted from the start of the goal's
                // year. Only focus_hours is tied to it, from 1 January through today, in whole
                // hours: 9000 seconds give 2. A year still to come gives 0, and so does an unknown
                // metric.
                const QString metric = readString(r, "metric");
                qint64 progress = 0;
                if (metric == QLatin1String("xp"))
                    progress = readInt(profileRow, "xp");
                else if (metric == QLatin1String("questions"))
                    progress = readInt(profileRow, "total_questions_answered");
                else if (metric == QLatin1String("streak"))
                    progress = readInt(profileRow, "longest_streak");
                else if (metric == QLatin1String("level"))
                    progress = readInt(profileRow, "level", 1);
                else if (metric == QLatin1String("focus_hours"))
                    progress = showcaseFocusSecondsBetween(history(), QDate(readInt(r, "year"), 1, 1), today.addDays(1)) / 3600;
                g["metric"] = metric;
                g["target_value"] = readInt(r, "target_value");
                g["progress"] = progress;
            }
            list.push_back(g);
        }
        block["goals"] = list;
    }
    return block;
}

} // namespace

// Finds the profile by username, settles what the viewer may see, then adds the blocks one by one.
// A hidden block must be skipped before it is put in the reply, since nothing is removed
// afterwards.
Json showcaseReply(RpcCall &call)
{
    const QString viewer = call.requireUser();
    // Runs for the viewer, not the profile's owner, and before the lookup, so it happens even when
    // the username matches nobody.
    consumeMissionsDemo(call.db, viewer, call.now);
    const auto ownerRow = profileByUsername(call.db, readString(call.params, "p_username"));
    if (!ownerRow)
        return Json{{"found", false}};
    const QString ownerId = readString(*ownerRow, "user_id");
    const bool owner = ownerId == viewer;
    const Json settings = settingsOf(call.db, ownerId);
    const Exposure exposure = exposureOf(call.db, ownerId, call.now);
    const PublicFace face = publicFaceOf(call.db, ownerId, call.now);
    const QDate today = brasiliaDate(call.now);
    // A switch that was never saved counts as on.
    const auto on = [&](const char *key) { return readBool(settings, key, true); };

    // What visitors see; the owner sees every block.
    const Json visibility{{"state", on("show_state") && exposure.state},
                          {"bio", on("show_bio") && exposure.bio},
                          {"stats", on("show_stats")},
                          {"goals", on("show_goals")},
                          {"heatmap", on("show_heatmap") && exposure.heatmap},
                          {"achievements", on("show_achievements")},
                          {"performance", on("show_performance")},
                          {"records", on("show_records")},
                          {"medals", on("show_medals")},
                          {"rankings", face.ranked}};
    // Looks the key up in visibility, so a block must be listed there to be asked for this way.
    // The streak is not listed and is checked with on() further down.
    const auto shows = [&](const char *key) { return owner || readBool(visibility, key); };
    const qint64 xp = readInt(*ownerRow, "xp");
    // Loaded even when the achievements block is hidden, because the worn title in the identity is
    // checked against it.
    const Json emblems = achievementRowsOf(call.db, ownerId);

    // Sends an absent column as null, so it can be told from an empty text.
    const auto text = [&](const char *key) {
        const auto v = optString(*ownerRow, key);
        return v ? Json(*v) : Json(nullptr);
    };
    // A withheld name is an empty text, while a withheld bio or state is null. The cover, accent,
    // name and frame keys are read from a const Json, where operator[] requires the key to exist,
    // so settingsOf has to supply them even for a student who never saved any.
    Json identity{{"user_id", ownerId},
                  {"username", readString(*ownerRow, "username")},
                  {"name", owner || exposure.name ? readString(*ownerRow, "name") : QString()},
                  {"bio", shows("bio") ? text("bio") : Json(nullptr)},
                  {"state", shows("state") ? text("state") : Json(nullptr)},
                  {"state_code", shows("state") ? text("state_code") : Json(nullptr)},
                  {"avatar_config", parseJson(readString(*ownerRow, "avatar_config")).value_or(Json::object())},
                  {"level", readInt(*ownerRow, "level", 1)},
                  {"xp", xp},
                  {"created_at", text("created_at")},
                  {"followers", call.db.scalar(QStringLiteral("SELECT count(*) FROM user_follows WHERE following_id = ?"), {ownerId}).toLongLong()},
                  {"following", call.db.scalar(QStringLiteral("SELECT count(*) FROM user_follows WHERE follower_id = ?"), {ownerId}).toLongLong()},
                  {"is_following", !owner && call.db.one(QStringLiteral("SELECT 1 FROM user_follows WHERE follower_id = ? AND following_id = ?"),
                                                         {viewer, ownerId}).has_value()},
                  {"cover_theme", settings["cover_theme"]},
                  {"accent_color", settings["accent_color"]},
                  {"name_style", settings["name_style"]},
                  {"name_speed", settings["name_speed"]},
                  {"frame", settings["avatar_frame"]},
                  {"frame_tone", settings["avatar_frame_tone"]},
                  {"title", showcaseTitleOf(call.db, ownerId, settings, xp, emblems)}};
    // value_or covers a text that does not parse; this covers one that parses to something else,
    // such as a list or a number. Readers can count on an object.
    if (!identity["avatar_config"].is_object())
        identity["avatar_config"] = Json::object();

    Json reply{{"found", true}, {"is_owner", owner}, {"identity", identity}, {"visibility", visibility}};
    if (shows("heatmap"))
        reply["heatmap"] = showcaseHeatmap(call.db, ownerId, today);
    // Worked out even when the block itself is not sent, because the records below take their
    // longest streak from it.
    const Json streak = showcaseStreak(call.db, ownerId, *ownerRow);
    if (owner || on("show_streak"))
        reply["streak"] = streak;
    // The owner gets this block even when face.ranked is false. Building it also updates the
    // stored best places, on a visitor's request too.
    if (shows("rankings"))
        reply["rank"] = showcaseRank(call.db, ownerId, *ownerRow, call.now);
    // The owner's focus by day, read once for every block that sums it.
    std::optional<focus::FocusHistory> focusHistory;
    // Loads on the first call and hands out the same object afterwards. The optional is never
    // reset, so the references stay valid until the reply is done.
    const auto history = [&]() -> const focus::FocusHistory & {
        if (!focusHistory)
            focusHistory = focus::historyOf(call.db, ownerId);
        return *focusHistory;
    };
    if (shows("stats")) {
        if (auto focusBlock = showcaseFocus(call.db, ownerId, history(), call.now))
            reply["focus"] = *focusBlock;
    }
    if (shows("records"))
        reply["records"] = showcaseRecords(call.db, ownerId, readInt(streak, "longest"));
    if (shows("stats")) {
        reply["week"] = showcaseWeek(call.db, ownerId, history(), today);
        reply["stats"] = showcaseStats(call.db, ownerId, *ownerRow, history(), today);
    }
    if (shows("achievements"))
        reply["achievements"] = showcaseAchievements(call.db, ownerId, settings, emblems, xp, owner);
    // Passes the function, not its result: with the stats hidden and no focus_hours goal, the
    // sessions are never read.
    reply["olympics"] = showcaseOlympics(call.db, ownerId, settings, *ownerRow, history, shows("medals"), shows("goals"), today);
    if (owner)
        reply["missions"] = missionsBlock(call.db, ownerId, call.now);
    return reply;
}

namespace {

// Turns grouped counts into slices with an accuracy. The keys serve both as column names and as
// reply keys, so the aliases in the SQL must match them exactly. A null nameKey or extraKey leaves
// that field out; idKey is required.
Json breakdownSlices(Database &db, const QString &sql, const SqlArgs &args, const char *nameKey, const char *idKey,
                     const char *extraKey)
{
    Json out = Json::array();
    for (const Json &r : db.rows(sql, args)) {
        const qint64 total = readInt(r, "total_attempts");
        const qint64 correct = readInt(r, "correct_count");
        Json slice = Json::object();
        if (nameKey)
            slice[nameKey] = readString(r, nameKey);
        slice[idKey] = readString(r, idKey);
        if (extraKey)
            slice[extraKey] = readString(r, extraKey);
        slice["total_attempts"] = total;
        slice["correct_count"] = correct;
        // Not rounded: 7 right out of 8 gives 87.5, and 1 out of 3 gives 33.33 and so on. The
        // factor 100.0 comes first to keep the division out of whole numbers.
        slice["accuracy_pct"] = total > 0 ? 100.0 * double(correct) / double(total) : 0.0;
        out.push_back(slice);
    }
    return out;
}

} // namespace

// Splits the answers by olympiad, by ENEM discipline and by subject, under the same username
// lookup and owner test as showcaseReply.
Json breakdownReply(RpcCall &call)
{
    const QString viewer = call.requireUser();
    const auto ownerRow = profileByUsername(call.db, readString(call.params, "p_username"));
    if (!ownerRow)
        return Json{{"found", false}};
    const QString ownerId = readString(*ownerRow, "user_id");
    const bool owner = ownerId == viewer;
    const Json settings = settingsOf(call.db, ownerId);
    // A visitor needs both switches on: hiding the statistics hides this breakdown too, even with
    // show_performance left on.
    const bool visible = owner || (readBool(settings, "show_stats", true) && readBool(settings, "show_performance", true));
    Json reply{{"found", true}, {"is_owner", owner}, {"visible", visible}};
    // The lists are sent empty so that the reply keeps its shape; "visible" tells a hidden
    // breakdown from a student without answers.
    if (!visible) {
        reply["olympiads"] = Json::array();
        reply["enem"] = Json::array();
        reply["subjects"] = Json::array();
        return reply;
    }
    // The inner joins leave out answers whose question or olympiad has no row, so these totals can
    // add up to less than the student's full count. Ties in volume are ordered by name to keep the
    // list steady.
    reply["olympiads"] = breakdownSlices(
        call.db,
        QStringLiteral("SELECT o.name AS olympiad_name, o.id AS olympiad_id, coalesce(o.short_name, o.name) AS olympiad_short_name, "
                       "count(*) AS total_attempts, sum(a.is_correct) AS correct_count FROM question_attempts a "
                       "JOIN questions q ON q.id = a.question_id JOIN olympiads o ON o.id = q.olympiad_id WHERE a.user_id = ? "
                       "GROUP BY o.id ORDER BY total_attempts DESC, o.name"),
        {ownerId}, "olympiad_name", "olympiad_id", "olympiad_short_name");
    // The discipline is its own identifier, so there is no separate name to pass.
    reply["enem"] = breakdownSlices(call.db,
                                    QStringLiteral("SELECT e.discipline AS discipline, count(*) AS total_attempts, "
                                                   "sum(a.is_correct) AS correct_count FROM enem_attempts a JOIN enem_questions e "
                                                   "ON e.id = a.question_id WHERE a.user_id = ? GROUP BY e.discipline "
                                                   "ORDER BY total_attempts DESC, e.discipline"),
                                    {ownerId}, nullptr, "discipline", nullptr);
    // Covers the olympiad bank only; ENEM answers appear under their discipline above and are not
    // mixed in here.
    reply["subjects"] = breakdownSlices(
        call.db,
        QStringLiteral("SELECT s.name AS subject_name, s.id AS subject_id, count(*) AS total_attempts, "
                       "sum(a.is_correct) AS correct_count FROM question_attempts a JOIN questions q ON q.id = a.question_id "
                       "JOIN subjects s ON s.id = q.subject_id WHERE a.user_id = ? GROUP BY s.id "
                       "ORDER BY total_attempts DESC, s.name"),
        {ownerId}, "subject_name", "subject_id", nullptr);
    return reply;
}

namespace {

// XP by day for one student, oldest first, leaving out days without entries. The two series of a
// comparison can thus differ in length and must be matched by day, not by index.
Json comparisonSeries(Database &db, const QString &uid, const QDate &today)
{
    Json out = Json::array();
    // On 30 June the bounds are after 31 May and up to 30 June, which makes 30 dates.
    for (const Json &r : db.rows(QStringLiteral("SELECT day, sum(amount) AS xp FROM xp_ledger WHERE user_id = ? AND day > ? AND day <= ? "
                                                "GROUP BY day ORDER BY day"),
                                 {uid, showcaseDay(today.addDays(-kComparisonDays)), showcaseDay(today)}))
        out.push_back(Json{{"day", readString(r, "day")}, {"xp", readInt(r, "xp")}});
    return out;
}

} // namespace

// Puts the viewer's last 30 days beside those of another student, found by user id and not by
// username.
Json xpComparisonReply(RpcCall &call)
{
    const QString viewer = call.requireUser();
    const QString target = readString(call.params, "p_target_user_id");
    // The same answer as for a student who hides the data, so the reply does not tell the two
    // cases apart.
    if (!call.db.one(QStringLiteral("SELECT 1 FROM user_profiles WHERE user_id = ?"), {target}))
        return Json{{"available", false}};
    if (target != viewer) {
        // Another student's days only as far as their own switches and the minor rules
        // show their heat map and their statistics.
        const Json settings = settingsOf(call.db, target);
        // Any one of the three is enough to refuse. The exposure is asked apart from the switches
        // because it can forbid the heat map while the owner's switch is on.
        if (!readBool(settings, "show_stats", true) || !readBool(settings, "show_heatmap", true)
            || !exposureOf(call.db, target, call.now).heatmap)
            return Json{{"available", false}};
    }
    // Taken once, so both series cover the same dates.
    const QDate today = brasiliaDate(call.now);
    // On the viewer's own profile "theirs" is empty, since it would only repeat "mine".
    return Json{{"available", true}, {"mine", comparisonSeries(call.db, viewer, today)},
                {"theirs", target == viewer ? Json::array() : comparisonSeries(call.db, target, today)}};
}

} // namespace kelvra::backend::profile
