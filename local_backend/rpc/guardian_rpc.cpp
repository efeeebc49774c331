// A minor's side of the guardian link: the link with the guardian's controls, the
// pending invitation, the reason the last link ended, and today's counted use of the
// application, with the procedures that read the status, cancel the invitation and
// count use. Links are made from the guardian's side; the test controls stand in for it.

#include "local_backend/rpc/guardian_accounts.h"
#include "local_backend/rpc/guardian_tables.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

constexpr qint64 kMaxPingSeconds = 330;
// How much unreported time a student may carry into one ping: a day of use.
constexpr qint64 kMaxPingAllowance = 24 * 3600;

TableSpec linksTable()
{
    TableSpec t;
    t.name = QString::fromLatin1(guardian::kLinks);
    t.columns = {col::text(QStringLiteral("user_id")).notNull(),
                 col::text(QStringLiteral("guardian_name")).notNull().byDefault("Responsável"),
                 col::text(QStringLiteral("guardian_email")),
                 // The guardian's account; the name and address above are copies kept for
                 // the teen's status and changed with the account.
                 col::text(QStringLiteral("guardian_id")),
                 col::text(QStringLiteral("terms_version")),
                 col::json(QStringLiteral("controls")).notNull().byDefault(Json::object()),
                 col::timestamp(QStringLiteral("since")).notNull().autoFill(AutoValue::Now),
                 col::timestamp(QStringLiteral("controls_updated_at")).autoFill(AutoValue::Now)};
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::closed(); // read through "me_guardian_status"
    return t;
}

TableSpec invitesTable()
{
    TableSpec t;
    t.name = QString::fromLatin1(guardian::kInvites);
    t.columns = {col::text(QStringLiteral("user_id")).notNull(),
                 col::text(QStringLiteral("email")).notNull(),
                 col::text(QStringLiteral("token_hash")).notNull(),
                 col::timestamp(QStringLiteral("expires_at")).notNull(),
                 col::integer(QStringLiteral("sends_left")).notNull().byDefault(0),
                 col::boolean(QStringLiteral("email_failed")).notNull().byDefault(false),
                 col::timestamp(QStringLiteral("resend_available_at")),
                 col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now),
                 // "pending" until accepted or declined; a cancelled invitation is deleted.
                 col::text(QStringLiteral("status")).notNull().byDefault("pending"),
                 col::timestamp(QStringLiteral("closed_at"))};
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::closed();
    return t;
}

TableSpec inviteSendsTable()
{
    TableSpec t;
    t.name = QString::fromLatin1(guardian::kInviteSends);
    t.columns = {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                 col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("email")).notNull(),
                 col::timestamp(QStringLiteral("sent_at")).notNull().autoFill(AutoValue::Now)};
    t.primaryKey = {QStringLiteral("id")};
    t.policy = TablePolicy::closed();
    return t;
}

TableSpec linkEndingsTable()
{
    TableSpec t;
    t.name = QStringLiteral("guardian_link_endings");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("reason")),
                 col::timestamp(QStringLiteral("ended_at")).notNull().autoFill(AutoValue::Now)};
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::closed();
    return t;
}

TableSpec usageDaysTable()
{
    TableSpec t;
    t.name = QStringLiteral("usage_days");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(),
                 col::text(QStringLiteral("day")).notNull(), // Brasília date, "YYYY-MM-DD"
                 col::integer(QStringLiteral("seconds")).notNull().byDefault(0)};
    t.primaryKey = {QStringLiteral("user_id"), QStringLiteral("day")};
    t.policy = TablePolicy::closed();
    return t;
}

// Per student: when the last ping came, and how much of the wall-clock time since the
// pings before it was not used up by what they reported.
TableSpec usagePingsTable()
{
    TableSpec t;
    t.name = QStringLiteral("usage_pings");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(),
                 col::timestamp(QStringLiteral("last_ping_at")).notNull(),
                 col::integer(QStringLiteral("allowance")).notNull().byDefault(0)};
    t.primaryKey = {QStringLiteral("user_id")};
    t.policy = TablePolicy::closed();
    return t;
}

QString dayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

qint64 usageOn(Database &db, const QString &uid, const QDate &day)
{
    const auto row = db.one(QStringLiteral("SELECT seconds FROM usage_days WHERE user_id = ? AND day = ?"), {uid, dayText(day)});
    return row ? readInt(*row, "seconds") : 0;
}

void addUsage(Database &db, const QString &uid, const QDate &day, qint64 seconds)
{
    if (seconds <= 0)
        return;
    db.exec(QStringLiteral("INSERT INTO usage_days(user_id, day, seconds) VALUES (?, ?, ?) "
                           "ON CONFLICT(user_id, day) DO UPDATE SET seconds = seconds + excluded.seconds"),
            {uid, dayText(day), seconds});
}

// The controls a link carries, with every key the application reads.
Json controlsOf(const Json &stored)
{
    Json c = guardian::lockedControls();
    c["supervised"] = true;
    if (stored.is_object()) {
        for (const char *key : {"rankings", "profile_details", "ai", "reminders"})
            c[key] = readBool(stored, key);
        c["purchases"] = readString(stored, "purchases", QStringLiteral("guardian_approval"));
        const auto limit = optInt(stored, "daily_limit_minutes");
        c["daily_limit_minutes"] = limit && *limit > 0 ? Json(*limit) : Json(nullptr);
    }
    return c;
}

Json guardianStatus(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString bracket = bracketOf(call.db, uid, call.now);
    const bool required = bracketRank(bracket) < 2;
    Json reply{{"required", required}, {"controls", nullptr}, {"link", nullptr}, {"invite", nullptr},
               {"last_ended", nullptr}, {"usage_today_seconds", usageOn(call.db, uid, brasiliaDate(call.now))}};
    // The guardian's current name and address, from the account when the link names one.
    if (const auto link = call.db.one(QStringLiteral("SELECT coalesce(a.name, l.guardian_name) AS guardian_name, "
                                                     "coalesce(a.email, l.guardian_email) AS guardian_email, l.controls, l.since, "
                                                     "l.controls_updated_at FROM guardian_links l "
                                                     "LEFT JOIN guardian_accounts a ON a.user_id = l.guardian_id WHERE l.user_id = ?"),
                                      {uid})) {
        const QString email = readString(*link, "guardian_email");
        reply["link"] = Json{{"guardian_name", readString(*link, "guardian_name")},
                             {"guardian_email_masked", email.isEmpty() ? Json(nullptr) : Json(guardian::maskedEmail(email))},
                             {"since", readString(*link, "since")},
                             {"controls_updated_at", readString(*link, "controls_updated_at")}};
        reply["controls"] = controlsOf(parseJson(readString(*link, "controls")).value_or(Json::object()));
    } else if (required) {
        reply["controls"] = guardian::lockedControls();
    }
    if (const auto invite = guardian::pendingInvite(call.db, uid, call.now)) {
        reply["invite"] = Json{{"email_masked", guardian::maskedEmail(readString(*invite, "email"))},
                               {"expires_at", readString(*invite, "expires_at")},
                               {"sends_left", readInt(*invite, "sends_left")},
                               {"email_failed", readInt(*invite, "email_failed") != 0},
                               {"resend_available_at", readString(*invite, "resend_available_at")}};
    }
    if (const auto ended = call.db.one(QStringLiteral("SELECT reason, ended_at FROM guardian_link_endings WHERE user_id = ?"), {uid}))
        reply["last_ended"] = *ended;
    return reply;
}

Json cancelInvite(RpcCall &call)
{
    const QString uid = call.requireUser();
    if (call.db.exec(QStringLiteral("DELETE FROM guardian_invites WHERE user_id = ?"), {uid}) == 0)
        throw RpcError(QStringLiteral("no_pending_invite"));
    return Json{{"cancelled", true}};
}

// One chunk of foreground time. The seconds come from the student's own client, so a
// ping never counts more than the wall-clock time that has passed since the pings
// before it, and is credited to the Brasília days in which it can have run: the most
// recent seconds to today, what does not fit since midnight to the day before.
Json usagePing(RpcCall &call)
{
    const QString uid = call.requireUser();
    const auto seconds = optInt(call.params, "p_seconds");
    if (!seconds || *seconds < 1 || *seconds > kMaxPingSeconds)
        throw RpcError(QStringLiteral("invalid_seconds"));
    const auto link = call.db.one(QStringLiteral("SELECT controls, since FROM guardian_links WHERE user_id = ?"), {uid});
    if (!link)
        return Json{{"tracked", false}};

    const auto last = call.db.one(QStringLiteral("SELECT last_ping_at, allowance FROM usage_pings WHERE user_id = ?"), {uid});
    const QDateTime previous = parseTimestamp(readString(last ? *last : *link, last ? "last_ping_at" : "since"));
    const qint64 elapsed = previous.isValid() ? std::max<qint64>(0, previous.secsTo(call.now)) : kMaxPingSeconds;
    const qint64 allowance = std::min(kMaxPingAllowance, (last ? readInt(*last, "allowance") : 0) + elapsed);
    const qint64 credited = std::min(*seconds, allowance);
    call.db.exec(QStringLiteral("INSERT INTO usage_pings(user_id, last_ping_at, allowance) VALUES (?, ?, ?) "
                                "ON CONFLICT(user_id) DO UPDATE SET last_ping_at = excluded.last_ping_at, "
                                "allowance = excluded.allowance"),
                 {uid, timestampText(call.now), allowance - credited});

    const QDate today = brasiliaDate(call.now);
    const qint64 sinceMidnight = QDateTime(today, QTime(0, 0), Qt::UTC).addSecs(3 * 3600).secsTo(call.now);
    const qint64 toToday = std::min(credited, sinceMidnight);
    addUsage(call.db, uid, today, toToday);
    addUsage(call.db, uid, today.addDays(-1), credited - toToday);

    const Json controls = controlsOf(parseJson(readString(*link, "controls")).value_or(Json::object()));
    const Json limit = controls["daily_limit_minutes"];
    return Json{{"tracked", true}, {"used_seconds", usageOn(call.db, uid, today)},
                {"limit_seconds", limit.is_number_integer() ? Json(limit.get<qint64>() * 60) : Json(nullptr)}};
}

// Test control: {"user_id", "controls"?, "daily_limit_minutes"?, "guardian_name"?,
// "guardian_email"?} links the student (replacing a link, which keeps its start) to the
// guardian account of the address (made when missing), as a guardian accepting the
// invitation would; {"user_id", "remove": true, "reason"?} ends it.
Json setGuardianLink(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    if (readBool(body, "remove")) {
        (void)guardian::endLink(db, uid, readString(body, "reason", QStringLiteral("guardian_unlinked")), now);
        db.exec(QStringLiteral("DELETE FROM usage_pings WHERE user_id = ?"), {uid});
        return nullptr;
    }
    Json controls = readObject(body, "controls");
    if (!controls.is_object())
        controls = Json::object();
    if (body.contains("daily_limit_minutes"))
        controls["daily_limit_minutes"] = body["daily_limit_minutes"];
    const QString email = readString(body, "guardian_email", QStringLiteral("responsavel@kelvra.test")).trimmed().toLower();
    const QString name = readString(body, "guardian_name", QStringLiteral("Responsável"));
    const auto guardianId = guardian::ensureGuardianAccount(db, email, name, now);
    if (!guardianId)
        throw RpcError(QStringLiteral("email_is_student_account"));
    db.exec(QStringLiteral("UPDATE guardian_accounts SET name = ? WHERE user_id = ?"), {name, *guardianId});
    db.exec(QStringLiteral("INSERT INTO guardian_links(user_id, guardian_name, guardian_email, guardian_id, terms_version, controls, "
                           "since, controls_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id) DO UPDATE SET "
                           "guardian_name = excluded.guardian_name, guardian_email = excluded.guardian_email, "
                           "guardian_id = excluded.guardian_id, controls = excluded.controls, "
                           "controls_updated_at = excluded.controls_updated_at"),
            {uid, name, email, *guardianId, QString::fromLatin1(guardian::kTermsVersion), toJsonText(controls),
             timestampText(now), timestampText(now)});
    db.exec(QStringLiteral("DELETE FROM guardian_invites WHERE user_id = ?"), {uid});
    return nullptr;
}

// Test control: {"user_id", "seconds"} as today's (Brasília) counted use.
Json setUsageToday(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    db.exec(QStringLiteral("INSERT INTO usage_days(user_id, day, seconds) VALUES (?, ?, ?) "
                           "ON CONFLICT(user_id, day) DO UPDATE SET seconds = excluded.seconds"),
            {uid, dayText(brasiliaDate(now)), readInt(body, "seconds")});
    return nullptr;
}

} // namespace

void registerGuardianRpc(ApiCatalogue &catalogue)
{
    for (TableSpec t : {linksTable(), invitesTable(), inviteSendsTable(), linkEndingsTable(), usageDaysTable(), usagePingsTable()})
        catalogue.addTable(std::move(t));
    guardian::declareAccountTables(catalogue);
    catalogue.addProcedure(QStringLiteral("me_guardian_status"), {}, guardianStatus);
    catalogue.addProcedure(QStringLiteral("me_guardian_invite_cancel"), {}, cancelInvite);
    catalogue.addProcedure(QStringLiteral("me_usage_ping"), {{QStringLiteral("p_seconds")}}, usagePing);
    catalogue.addTestControl(QStringLiteral("guardian_link"), setGuardianLink);
    catalogue.addTestControl(QStringLiteral("usage_today"), setUsageToday);
    // {"down": bool}: the guardian service's mail refuses to send while down.
    catalogue.addTestControl(QStringLiteral("guardian_mail"), [](Database &db, const Json &body, const QDateTime &) -> Json {
        db.exec(QStringLiteral("INSERT INTO guardian_service_flags(name, value) VALUES ('mail_down', ?) "
                               "ON CONFLICT(name) DO UPDATE SET value = excluded.value"),
                {toJsonText(Json(readBool(body, "down")))});
        return nullptr;
    });
    registerGuardianPanelProcedures(catalogue);
    registerGuardianDemoSeed(catalogue);
}

} // namespace kelvra::backend
