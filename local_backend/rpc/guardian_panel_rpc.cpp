// The guardian's procedures: the overview of the linked teens, one teen's detail, the
// controls, the teen's birth date, ending a link and the guardian's name. Each refuses a
// caller that is not a guardian account ("not_guardian") and, for a teen, any teen
// without an active link to the caller ("link_not_found", the same for an unknown teen
// and another guardian's). The detail carries what the guardian may see of the teen:
// use per day, adults around the teen, the suspension flag and the link's history; never
// what the teen studied, answered or asked.

#include "local_backend/rpc/guardian_accounts.h"
#include "local_backend/rpc/guardian_tables.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QSet>

namespace kelvra::backend {

namespace {

// Serves a guardian's panel from the link, profile, usage and suspension tables. Procedures on one
// teen run requireGuardian, then requireLinkOf, and go on with the teen id from the link row that
// comes back, so the access check comes before any other read or write. Failed access is thrown as
// RpcError, while a refused value comes back as a reply with "ok" false. Controls are kept as one
// JSON object on the link, translated between stored and wire keys on the way in and out. Changes
// to the controls or the birth date also leave a link event, which the teen's detail lists.
constexpr int kUsageDays = 14;
// Limits shared rooms only; a follow counts however old it is.
constexpr int kAdultContactDays = 90;
// Both bounds are accepted: 15 and 720 minutes pass, 14 and 721 do not. Having no limit is
// expressed as null, not as a number.
constexpr int kMinLimitMinutes = 15;
constexpr int kMaxLimitMinutes = 720;
constexpr int kEventsShown = 100;
constexpr int kPanelMinimumAge = 12;
constexpr int kPanelOldestAge = 120;
// A corrected birth date that gives this age or more ends the link in the same call; see
// setTeenBirthDate.
constexpr int kSupervisionEndsAt = 16;

// The guardian's control keys and the link's stored keys they write.
struct ControlKey {
    // Key in p_controls, in the replies and in the logged event.
    const char *wire;
    // Key inside guardian_links.controls, the one the teen's status also reads; renaming it would
    // orphan the values already saved.
    const char *stored;
};
// Serves both directions: wireControls reads through it and updateControls accepts no switch
// outside it. A stored key without an entry, such as "purchases", is neither shown to the guardian
// nor changeable here.
constexpr ControlKey kControlKeys[] = {{"allow_rankings", "rankings"},
                                       {"allow_profile_details", "profile_details"},
                                       {"allow_ai", "ai"},
                                       {"allow_reminders", "reminders"}};

// Returns the caller's id for the queries that follow. The sign-in check comes first, since the
// account lookup needs an id.
QString requireGuardian(RpcCall &call)
{
    const QString uid = call.requireUser();
    if (!guardian::isGuardianAccount(call.db, uid))
        throw RpcError(QStringLiteral("not_guardian"));
    return uid;
}

// The caller's active link to p_teen_id.
Json requireLinkOf(RpcCall &call, const QString &guardianId)
{
    const Json &p = call.params;
    // A missing or non-string id becomes empty and ends as "link_not_found", like an unknown teen,
    // rather than as an error of its own.
    const QString teen = p.contains("p_teen_id") && p["p_teen_id"].is_string() ? readString(p, "p_teen_id") : QString();
    // The guardian id is part of the lookup, so another guardian's link gives no row. user_id is
    // the table's primary key, so there is at most one.
    const auto link = teen.isEmpty() ? std::nullopt
                                     : call.db.one(QStringLiteral("SELECT user_id, since, terms_version, controls FROM guardian_links "
                                                                  "WHERE user_id = ? AND guardian_id = ?"),
                                                   {teen, guardianId});
    if (!link)
        throw RpcError(QStringLiteral("link_not_found"));
    return *link;
}

// Text that does not parse, or parses to something other than an object, counts as no controls, so
// callers can index the result without checking it.
Json storedControls(const Json &link)
{
    const auto parsed = parseJson(readString(link, "controls"));
    return parsed && parsed->is_object() ? *parsed : Json::object();
}

// Builds a fresh object from the known keys, so other stored keys stay out of the reply. A limit
// that is missing, zero or negative is sent as null, meaning no limit.
Json wireControls(const Json &stored)
{
    Json out = Json::object();
    for (const ControlKey &k : kControlKeys)
        out[k.wire] = readBool(stored, k.stored);
    const auto limit = optInt(stored, "daily_limit_minutes");
    out["daily_limit_minutes"] = limit && *limit > 0 ? Json(*limit) : Json(nullptr);
    return out;
}

// Gives null, not an empty object, when there is no usable configuration, including for a row
// whose profile is missing.
Json avatarOf(const Json &row)
{
    const auto parsed = parseJson(readString(row, "avatar_config"));
    return parsed && parsed->is_object() ? *parsed : Json(nullptr);
}

// A day without a row is a day without counted use. The day must be a Brasília date, because that
// is how the pings file their seconds.
qint64 secondsUsedOn(Database &db, const QString &uid, const QDate &day)
{
    const auto row = db.one(QStringLiteral("SELECT seconds FROM usage_days WHERE user_id = ? AND day = ?"),
                            {uid, day.toString(Qt::ISODate)});
    return row ? readInt(*row, "seconds") : 0;
}

// The end of the teen's suspension in force (null for none that ends); none when the
// teen is not suspended.
std::optional<Json> suspensionOf(Database &db, const QString &uid, const QDateTime &now)
{
    const QString t = timestampText(now);
    // Suspensions can overlap, so the one that lasts longest is taken: one without an end sorts
    // first, then the latest end. With one ending on 10 May and one open-ended, the answer is
    // null. The bounds are compared as text, so they must be written in the same format as
    // timestampText gives.
    const auto row = db.one(QStringLiteral("SELECT ends_at FROM account_suspensions WHERE user_id = ? AND lifted_at IS NULL "
                                           "AND starts_at <= ? AND (ends_at IS NULL OR ends_at > ?) ORDER BY ends_at IS NULL DESC, "
                                           "ends_at DESC LIMIT 1"),
                            {uid, t, t});
    if (!row)
        return std::nullopt;
    // Two kinds of nothing must stay apart: nullopt above means not suspended, a JSON null here
    // means suspended with no end date.
    const QString ends = readString(*row, "ends_at");
    return ends.isEmpty() ? Json(nullptr) : Json(ends);
}

// Lists the linked teens, oldest link first, with a few lookups per teen, then the links that
// ended recently.
Json guardianMe(RpcCall &call)
{
    const QString uid = requireGuardian(call);
    // The left join still finds the email when the guardian has no row in guardian_accounts; the
    // name is then empty.
    const auto account = call.db.one(QStringLiteral("SELECT a.name, u.email FROM auth_users u LEFT JOIN guardian_accounts a "
                                                    "ON a.user_id = u.id WHERE u.id = ?"),
                                     {uid});
    const QDate today = brasiliaDate(call.now);
    Json teens = Json::array();
    // The left join keeps a linked teen whose profile row is missing, so the guardian can still
    // see and end that link.
    for (const Json &row : call.db.rows(QStringLiteral("SELECT l.user_id, l.since, l.controls, p.username, p.name, p.avatar_config "
                                                       "FROM guardian_links l LEFT JOIN user_profiles p ON p.user_id = l.user_id "
                                                       "WHERE l.guardian_id = ? ORDER BY l.since, l.user_id"),
                                        {uid})) {
        const QString teen = readString(row, "user_id");
        teens.push_back(Json{{"teen_id", teen},
                             {"username", readString(row, "username")},
                             {"name", readString(row, "name")},
                             {"avatar_config", avatarOf(row)},
                             {"usage_today_seconds", secondsUsedOn(call.db, teen, today)},
                             {"suspended", suspensionOf(call.db, teen, call.now).has_value()},
                             {"since", readString(row, "since")},
                             {"bracket", bracketOf(call.db, teen, call.now)},
                             {"daily_limit_minutes", wireControls(storedControls(row))["daily_limit_minutes"]}});
    }
    Json ended = Json::array();
    // Read from the history by guardian, so each ended link in the window has its own entry,
    // newest first.
    for (const Json &row : call.db.rows(QStringLiteral("SELECT p.username, h.ended_at, h.reason FROM guardian_link_history h "
                                                       "LEFT JOIN user_profiles p ON p.user_id = h.teen_id "
                                                       "WHERE h.guardian_id = ? AND h.ended_at > ? ORDER BY h.ended_at DESC"),
                                        {uid, timestampText(call.now.addDays(-guardian::kRecentlyEndedDays))}))
        ended.push_back(Json{{"username", readString(row, "username")}, {"ended_at", readString(row, "ended_at")},
                             {"reason", readString(row, "reason")}});
    return Json{{"name", account ? readString(*account, "name") : QString()},
                {"email", account ? readString(*account, "email") : QString()},
                {"teens", teens},
                {"recently_ended", ended}};
}

// Adults of 18 or more around the teen: who follows the teen, whom the teen follows, and
// who shared a simulation room with the teen in the last 90 days. Kinds only.
Json adultsAround(Database &db, const QString &teen, const QDateTime &now)
{
    const QString since = timestampText(now.addDays(-kAdultContactDays));
    // One row per contact and kind; a mutual follow gives two rows for the same person, which the
    // grouping below merges. The contacts(...) header names the columns, so each added SELECT must
    // keep the order other, kind, at.
    QString sql = QStringLiteral("SELECT following_id AS other, 'follows' AS kind, created_at AS at FROM user_follows WHERE follower_id = ? "
                                 "UNION ALL SELECT follower_id, 'followed_by', created_at FROM user_follows WHERE following_id = ?");
    SqlArgs args{teen, teen};
    // The room part and its arguments are added together or not at all; placeholders are
    // positional, so one without the other would shift the values after them.
    if (db.tableExists(QStringLiteral("simulation_room_members"))) {
        // The later of the two joins is taken as the time of contact, since only then had both
        // entered. Both joins must fall inside the window: if either happened 100 days ago, the
        // pair is left out.
        sql += QStringLiteral(" UNION ALL SELECT m2.user_id, 'room', max(m1.joined_at, m2.joined_at) FROM simulation_room_members m1 "
                              "JOIN simulation_room_members m2 ON m2.room_id = m1.room_id AND m2.user_id <> m1.user_id "
                              "WHERE m1.user_id = ? AND m1.joined_at > ? AND m2.joined_at > ?");
        args.insert(args.end(), {teen, since, since});
    }
    // The year test is only a coarse filter that spares rows; it lets through people who turn 18
    // later this year. The inner join drops contacts without a profile.
    const QString query = QStringLiteral("WITH contacts(other, kind, at) AS (%1) "
                                         "SELECT c.other, group_concat(DISTINCT c.kind) AS kinds, max(c.at) AS last_at, p.username, "
                                         "p.name, p.avatar_config, p.birth_month, p.birth_year FROM contacts c "
                                         "JOIN user_profiles p ON p.user_id = c.other WHERE c.other <> ? "
                                         "AND p.birth_year IS NOT NULL AND p.birth_year <= ? "
                                         "GROUP BY c.other ORDER BY last_at DESC, c.other")
                              .arg(sql);
    const QDate today = brasiliaDate(now);
    // These two follow the union's arguments because the union's text comes first in the finished
    // query.
    args.push_back(teen);
    args.push_back(today.year() - 18);
    Json out = Json::array();
    for (const Json &row : db.rows(query, args)) {
        const auto month = optInt(row, "birth_month");
        const auto year = optInt(row, "birth_year");
        // The exact test, with the month. In June 2025 someone born in September 2007 passes the
        // query (2007 <= 2007) but is 17 here and is skipped. An unknown or impossible month also
        // leaves the person out, as the age cannot be settled.
        if (!month || !year || *month < 1 || *month > 12 || ageOn(int(*month), int(*year), today) < 18)
            continue;
        const QStringList found = readString(row, "kinds").split(QLatin1Char(','), Qt::SkipEmptyParts);
        Json kinds = Json::array();
        // group_concat promises no order, so the kinds are sent in this fixed one: "room,follows"
        // becomes follows, room.
        for (const char *k : {"follows", "followed_by", "room"}) {
            if (found.contains(QLatin1String(k)))
                kinds.push_back(k);
        }
        out.push_back(Json{{"username", readString(row, "username")},
                           {"name", readString(row, "name")},
                           {"avatar_config", avatarOf(row)},
                           {"kinds", kinds},
                           {"last_at", readString(row, "last_at")}});
    }
    return out;
}

// Gathers the whole detail page in one reply. Parts with no data come back as zeros, defaults,
// nulls or empty lists, so a teen with a sparse profile still gets an answer.
Json teenDetail(RpcCall &call)
{
    const QString uid = requireGuardian(call);
    const Json link = requireLinkOf(call, uid);
    const QString teen = readString(link, "user_id");
    const auto profile = call.db.one(QStringLiteral("SELECT username, name, avatar_config, birth_month, birth_year, show_in_rankings "
                                                    "FROM user_profiles WHERE user_id = ?"),
                                     {teen})
                             .value_or(Json::object());
    const BirthDate birth = birthDateOf(call.db, teen);
    // Both count as shown unless a settings row says otherwise, so a missing table, column or row
    // leaves them true.
    bool showState = true;
    bool showHeatmap = true;
    if (call.db.tableExists(QStringLiteral("profile_settings"))) {
        const QStringList cols = call.db.columnsOf(QStringLiteral("profile_settings"));
        if (cols.contains(QStringLiteral("show_state")) && cols.contains(QStringLiteral("show_heatmap"))) {
            if (const auto s = call.db.one(QStringLiteral("SELECT show_state, show_heatmap FROM profile_settings WHERE user_id = ?"), {teen})) {
                showState = readInt(*s, "show_state", 1) != 0;
                showHeatmap = readInt(*s, "show_heatmap", 1) != 0;
            }
        }
    }
    // Fourteen Brasília days ending today, days without use as zero.
    const QDate today = brasiliaDate(call.now);
    // Today is one of the fourteen, hence the minus one: for 14 March the range starts on 1 March.
    const QDate first = today.addDays(-(kUsageDays - 1));
    QHash<QString, qint64> used;
    // ISO dates sort as text in calendar order, which makes the text comparison on day a date
    // range.
    for (const Json &row : call.db.rows(QStringLiteral("SELECT day, seconds FROM usage_days WHERE user_id = ? AND day >= ? AND day <= ?"),
                                        {teen, first.toString(Qt::ISODate), today.toString(Qt::ISODate)}))
        used.insert(readString(row, "day"), readInt(row, "seconds"));
    Json usage = Json::array();
    for (QDate d = first; d <= today; d = d.addDays(1))
        usage.push_back(Json{{"day", d.toString(Qt::ISODate)}, {"seconds", used.value(d.toString(Qt::ISODate), 0)}});

    Json events = Json::array();
    // Starting at the link's own start keeps out events from an earlier link between the same two
    // people. Events with equal timestamps are ordered by rowid, the later insertion first, and
    // the limit keeps the newest.
    for (const Json &row : call.db.rows(QStringLiteral("SELECT kind, details, at, actor FROM guardian_link_events "
                                                       "WHERE teen_id = ? AND guardian_id = ? AND at >= ? ORDER BY at DESC, rowid DESC LIMIT ?"),
                                        {teen, uid, readString(link, "since"), kEventsShown})) {
        const auto details = parseJson(readString(row, "details"));
        events.push_back(Json{{"kind", readString(row, "kind")},
                              {"details", details && details->is_object() ? *details : Json::object()},
                              {"at", readString(row, "at")},
                              {"actor", readString(row, "actor")}});
    }
    const auto suspension = suspensionOf(call.db, teen, call.now);
    // "suspension" is null for a teen who is not suspended, but an object with a null "ends_at"
    // for a suspension without an end; the reader must tell the two apart.
    return Json{{"teen", Json{{"teen_id", teen},
                              {"username", readString(profile, "username")},
                              {"name", readString(profile, "name")},
                              {"avatar_config", avatarOf(profile)},
                              {"bracket", bracketOf(call.db, teen, call.now)},
                              {"birth_month", birth.month ? Json(*birth.month) : Json(nullptr)},
                              {"birth_year", birth.year ? Json(*birth.year) : Json(nullptr)}}},
                {"link", Json{{"since", readString(link, "since")}, {"terms_version", readString(link, "terms_version")}}},
                {"controls", wireControls(storedControls(link))},
                {"privacy", Json{{"show_in_rankings", readInt(profile, "show_in_rankings", 1) != 0},
                                 {"show_state", showState},
                                 {"show_heatmap", showHeatmap}}},
                {"usage", usage},
                {"adults", adultsAround(call.db, teen, call.now)},
                {"suspension", suspension ? Json{{"ends_at", *suspension}} : Json(nullptr)},
                {"events", events}};
}

// Only builds the refusal; the caller has to return it at once, before its first write.
Json notOk(const char *code)
{
    return Json{{"ok", false}, {"error", code}};
}

// Changes one control and answers with the full set as saved, which can differ from the value
// asked for.
Json updateControls(RpcCall &call)
{
    const QString uid = requireGuardian(call);
    const Json link = requireLinkOf(call, uid);
    const QString teen = readString(link, "user_id");
    // A missing p_controls turns into null and fails the object test below.
    const Json &changes = call.params.contains("p_controls") ? call.params["p_controls"] : Json(nullptr);
    // One known control per call, with its own type.
    if (!changes.is_object() || changes.size() != 1)
        return notOk("invalid_controls");
    const std::string key = changes.begin().key();
    const Json &value = changes.begin().value();
    // Starts from everything stored, because the update replaces the whole JSON text; keys not
    // touched here would otherwise be lost.
    Json stored = storedControls(link);
    Json applied;
    if (key == "daily_limit_minutes") {
        if (value.is_null()) {
            applied = nullptr;
        } else if (value.is_number() && value.get<double>() == double(qint64(value.get<double>()))) {
            const qint64 minutes = qint64(value.get<double>());
            if (minutes < kMinLimitMinutes || minutes > kMaxLimitMinutes)
                return notOk("invalid_limit");
            applied = minutes;
        } else {
            return notOk("invalid_limit");
        }
        stored["daily_limit_minutes"] = applied;
    } else {
        const ControlKey *known = nullptr;
        for (const ControlKey &k : kControlKeys) {
            if (key == k.wire)
                known = &k;
        }
        // Only a real JSON boolean is taken; 1 or "true" is refused.
        if (!known || !value.is_boolean())
            return notOk("invalid_controls");
        applied = value.get<bool>();
        // The AI tutor stays closed under 14, whatever the guardian allows.
        if (key == "allow_ai" && bracketRank(bracketOf(call.db, teen, call.now)) == 0)
            applied = false;
        // Saved under the stored key, while the event below keeps the wire key.
        stored[known->stored] = applied;
    }
    call.db.exec(QStringLiteral("UPDATE guardian_links SET controls = ?, controls_updated_at = ? WHERE user_id = ?"),
                 {toJsonText(stored), timestampText(call.now), teen});
    // Logs the value that took effect: allowing the AI for a teen in the lowest bracket is
    // recorded as {"allow_ai": false}.
    guardian::logLinkEvent(call.db, teen, uid, QStringLiteral("controls_changed"), Json{{key, applied}}, QStringLiteral("guardian"),
                           call.now);
    return Json{{"ok", true}, {"controls", wireControls(stored)}};
}

// Checks the date in steps, from type to range to age, and writes nothing until all of them pass.
Json setTeenBirthDate(RpcCall &call)
{
    const QString uid = requireGuardian(call);
    const Json link = requireLinkOf(call, uid);
    const QString teen = readString(link, "user_id");
    const Json &p = call.params;
    // Only JSON integers count: 5.0 and "5" are refused, although the daily limit does accept a
    // whole number written as 30.0.
    const bool numbers = p.contains("p_month") && p["p_month"].is_number_integer() && p.contains("p_year")
                         && p["p_year"].is_number_integer();
    if (!numbers)
        return notOk("implausible_date");
    const qint64 month = p["p_month"].get<qint64>();
    const qint64 year = p["p_year"].get<qint64>();
    const QDate today = brasiliaDate(call.now);
    // The current month is still allowed, and a later one is not. The month must be known to lie
    // in 1 to 12 before the age is worked out from it.
    if (month < 1 || month > 12 || year > today.year() || (year == today.year() && month > today.month()))
        return notOk("implausible_date");
    const int age = ageOn(int(month), int(year), today);
    // Exactly 120 is accepted. The age test after it has its own code, so a plausible but too
    // young date can be told from a mistaken one.
    if (age > kPanelOldestAge)
        return notOk("implausible_date");
    if (age < kPanelMinimumAge)
        return notOk("age_below_minimum");
    call.db.exec(QStringLiteral("UPDATE user_profiles SET birth_month = ?, birth_year = ? WHERE user_id = ?"), {month, year, teen});
    guardian::logLinkEvent(call.db, teen, uid, QStringLiteral("birth_date_changed"), Json{{"month", month}, {"year", year}},
                           QStringLiteral("guardian"), call.now);
    // endLink runs only when the new age is 16 or more, after the date is saved and logged. At 15
    // the link stays and "link_ended" is false; at 16 it reports what endLink returned.
    const bool ended = age >= kSupervisionEndsAt && guardian::endLink(call.db, teen, QStringLiteral("birth_date"), call.now);
    return Json{{"ok", true}, {"link_ended", ended}};
}

Json endLinkByGuardian(RpcCall &call)
{
    const QString uid = requireGuardian(call);
    const Json link = requireLinkOf(call, uid);
    (void)guardian::endLink(call.db, readString(link, "user_id"), QStringLiteral("guardian"), call.now);
    return Json{{"ok", true}};
}

// Renames the guardian on the account and on each of the guardian's links.
Json updateGuardianName(RpcCall &call)
{
    const QString uid = requireGuardian(call);
    const Json &p = call.params;
    const QString name = p.contains("p_name") && p["p_name"].is_string() ? readString(p, "p_name").trimmed() : QString();
    // Counts Unicode code points, not UTF-16 units, so a character outside the basic plane counts
    // once. The name is already trimmed: " A " has one letter and is refused.
    const qsizetype letters = name.toUcs4().size();
    if (letters < 2 || letters > 80)
        return notOk("invalid_name");
    call.db.exec(QStringLiteral("UPDATE guardian_accounts SET name = ? WHERE user_id = ?"), {name, uid});
    // The links hold a copy of the name, which the teen's status falls back on when the account
    // gives none; both must change together.
    call.db.exec(QStringLiteral("UPDATE guardian_links SET guardian_name = ? WHERE guardian_id = ?"), {name, uid});
    return Json{{"ok", true}};
}

} // namespace

// Publishes the procedures under their public names. The parameter names declared here must match
// the strings the handlers read from call.params.
void registerGuardianPanelProcedures(ApiCatalogue &catalogue)
{
    // Shared by the four procedures that act on one teen, each of which resolves it through
    // requireLinkOf.
    const RpcParam teen{QStringLiteral("p_teen_id")};
    catalogue.addProcedure(QStringLiteral("guardian_me"), {}, guardianMe);
    catalogue.addProcedure(QStringLiteral("guardian_teen_detail"), {teen}, teenDetail);
    catalogue.addProcedure(QStringLiteral("guardian_update_controls"), {teen, {QStringLiteral("p_controls")}}, updateControls);
    catalogue.addProcedure(QStringLiteral("guardian_set_teen_birth_date"),
                           {teen, {QStringLiteral("p_month")}, {QStringLiteral("p_year")}}, setTeenBirthDate);
    catalogue.addProcedure(QStringLiteral("guardian_end_link"), {teen}, endLinkByGuardian);
    catalogue.addProcedure(QStringLiteral("guardian_update_name"), {{QStringLiteral("p_name")}}, updateGuardianName);
}

} // namespace kelvra::backend
