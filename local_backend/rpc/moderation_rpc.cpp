// Service notices and moderation: suspension cases with their appeals, warnings and the
// notice that a case ended, the status the app reads, its acknowledgements, and the closed
// table of maintenance operators.

#include "local_backend/rpc/moderation_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

// Keeps an account's moderation state in four tables and answers from it at a single instant, the
// "now" that callers pass in. Test controls write cases, appeal decisions, warnings and operators,
// while the app's procedures read that state for the signed-in user and write back only
// acknowledgements and one appeal per case. Whether a case is in force is never stored: activeCase
// works it out from the row's timestamps, and the status, the appeal, the decision and
// isSuspendedAt all go through it. A case leaves force by being lifted or by reaching its end,
// then shows as "returned" until the user acknowledges it. registerModerationRpc connects the
// tables, procedures and controls to the catalogue.
constexpr int kAppealMinChars = 30;
constexpr int kAppealMaxChars = 2000;
constexpr int kDefaultAppealDays = 7;

// The one definition of a case in force, shared by activeCase and liftCase. Its placeholders take
// the user id, then the same instant twice, in that order. The end is exclusive: a case with
// ends_at 12:00:00 is in force just before noon and over at 12:00:00 exactly, which is where the
// "ends_at <= ?" of returnedDocument and ackReturn takes over, so no instant falls between the
// two. Change one boundary and the others must follow.
const char *const kActiveCaseWhere = "user_id = ? AND lifted_at IS NULL AND starts_at <= ? AND (ends_at IS NULL OR ends_at > ?)";

// Empty text stands for a timestamp that was not set and becomes JSON null; anything else is
// parsed from its stored form and written out as ISO UTC for the app.
Json isoOrNullAt(const Json &row, const char *key)
{
    const QString text = readString(row, key);
    if (text.isEmpty())
        return nullptr;
    return isoUtc(parseTimestamp(text));
}

// A timestamp a control's body gives (ISO-8601), or none when the key is absent or null.
std::optional<QString> controlTimestamp(const Json &body, const char *key)
{
    const auto text = optString(body, key);
    if (!text)
        return std::nullopt;
    // Parsing and rewriting through timestampText gives a caller's date the same form as the
    // stored ones. The SQL conditions and the deadline checks compare these values as text, so a
    // date kept in the caller's own spelling could sort wrongly. A text that does not parse is an
    // error and does not fall back to the default.
    const QDateTime t = parseTimestamp(*text);
    if (!t.isValid())
        throw RpcError(QStringLiteral("\"%1\" deve ser uma data ISO-8601.").arg(QLatin1String(key)));
    return timestampText(t);
}

// Cases may overlap, and the one that began last speaks for the account. With one case begun on
// the 1st and another on the 5th, both still running on the 6th, the second is returned; once it
// is lifted, the first appears again.
std::optional<Json> activeCase(Database &db, const QString &uid, const QDateTime &now)
{
    const QString t = timestampText(now);
    return db.one(QStringLiteral("SELECT * FROM account_suspensions WHERE %1 ORDER BY starts_at DESC LIMIT 1")
                      .arg(QLatin1String(kActiveCaseWhere)),
                  {uid, t, t});
}

// The part of a case the app may show. The reasons are stored as JSON text, and text that does not
// parse gives an empty list instead of failing the whole status. The row's id is left out, since
// the app's calls find the case from the user.
Json caseDocument(const Json &row)
{
    return Json{{"code", readString(row, "code")},
                {"starts_at", isoOrNullAt(row, "starts_at")},
                {"ends_at", isoOrNullAt(row, "ends_at")},
                {"public_message", readString(row, "public_message")},
                {"reasons", parseJson(readString(row, "reasons")).value_or(Json::array())},
                {"username_reset", readInt(row, "username_reset") != 0}};
}

// Describes the appeal side of one case, which the caller has already found to be in force.
Json appealDocument(Database &db, const Json &c, const QDateTime &now)
{
    const auto last = db.one(QStringLiteral("SELECT * FROM account_appeals WHERE case_id = ? ORDER BY created_at DESC LIMIT 1"),
                             {readString(c, "id")});
    const QString deadline = readString(c, "appeal_deadline");
    // Must agree with the refusals in appeal(): any earlier appeal, whatever its status, closes
    // the way, and so does a missing deadline. The deadline itself is already too late, as the
    // comparison is strict here and ">=" there.
    const bool canAppeal = !last && !deadline.isEmpty() && timestampText(now) < deadline;
    Json lastDoc = nullptr;
    if (last) {
        lastDoc = Json{{"status", readString(*last, "status")},
                       {"channel", readString(*last, "channel")},
                       {"created_at", isoOrNullAt(*last, "created_at")},
                       {"decision_message", optString(*last, "decision_message") ? Json(readString(*last, "decision_message")) : Json(nullptr)}};
    }
    return Json{{"can_appeal", canAppeal},
                {"deadline", isoOrNullAt(c, "appeal_deadline")},
                {"last", lastDoc},
                {"next_review_at", isoOrNullAt(c, "next_review_at")}};
}

// The latest case that ended or was lifted and whose end the student has not acknowledged.
Json returnedDocument(Database &db, const QString &uid, const QDateTime &now)
{
    const QString t = timestampText(now);
    // The order uses the moment the case really ended: a case lifted on the 3rd with ends_at on
    // the 20th counts as ended on the 3rd, because coalesce takes lifted_at first.
    const auto row = db.one(QStringLiteral("SELECT * FROM account_suspensions WHERE user_id = ? AND return_acked_at IS NULL "
                                           "AND (lifted_at IS NOT NULL OR (ends_at IS NOT NULL AND ends_at <= ?)) "
                                           "ORDER BY coalesce(lifted_at, ends_at) DESC LIMIT 1"),
                            {uid, t});
    if (!row)
        return nullptr;
    // Tells a case ended by a moderator or an accepted appeal from one that simply ran out; the
    // first reports lifted_at as its end, the second ends_at.
    const bool lifted = !readString(*row, "lifted_at").isEmpty();
    return Json{{"code", readString(*row, "code")},
                {"ended_at", lifted ? isoOrNullAt(*row, "lifted_at") : isoOrNullAt(*row, "ends_at")},
                {"lifted", lifted},
                {"lift_kind", optString(*row, "lift_kind") ? Json(readString(*row, "lift_kind")) : Json(nullptr)},
                {"lift_message", optString(*row, "lift_message") ? Json(readString(*row, "lift_message")) : Json(nullptr)},
                {"username_reset", readInt(*row, "username_reset") != 0}};
}

// Pending warnings come one at a time, oldest first, with the id settling equal times so that
// repeated reads give the same one. Acknowledging it through ackWarning lets the next one appear.
Json warningDocument(Database &db, const QString &uid)
{
    const auto row = db.one(QStringLiteral("SELECT id, message, created_at FROM account_warnings WHERE user_id = ? "
                                           "AND acknowledged_at IS NULL ORDER BY created_at, id LIMIT 1"),
                            {uid});
    if (!row)
        return nullptr;
    return Json{{"id", readString(*row, "id")}, {"message", readString(*row, "message")}, {"created_at", isoOrNullAt(*row, "created_at")}};
}

// All the parts are judged at the same call.now, so "suspended", "case" and "appeal" cannot
// disagree about a case that ends during the call. "returned" and "warning" are independent of
// them: a user under a new case can still have an older ended case to acknowledge.
Json accountStatus(RpcCall &call)
{
    const QString uid = call.requireUser();
    const auto active = activeCase(call.db, uid, call.now);
    return Json{{"now", isoUtc(call.now)},
                {"suspended", active.has_value()},
                {"case", active ? caseDocument(*active) : Json(nullptr)},
                {"appeal", active ? appealDocument(call.db, *active, call.now) : Json(nullptr)},
                {"returned", returnedDocument(call.db, uid, call.now)},
                {"warning", warningDocument(call.db, uid)}};
}

Json ackWarning(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString id = readString(call.params, "p_warning_id");
    // The user_id condition keeps a caller from acknowledging another account's warning. Requiring
    // a null acknowledged_at preserves the first time, so a repeated call changes no row and
    // answers success false, as an unknown id does.
    const qint64 changed = call.db.exec(QStringLiteral("UPDATE account_warnings SET acknowledged_at = ? WHERE id = ? AND user_id = ? "
                                                       "AND acknowledged_at IS NULL"),
                                        {timestampText(call.now), id, uid});
    return Json{{"success", changed > 0}};
}

Json ackReturn(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString t = timestampText(call.now);
    // Marks every ended case at once, not just the latest one that returnedDocument shows, so
    // older ones do not surface one after another. A case still in force is left alone and can be
    // announced when it ends. Having nothing to mark still counts as success.
    call.db.exec(QStringLiteral("UPDATE account_suspensions SET return_acked_at = ? WHERE user_id = ? AND return_acked_at IS NULL "
                                "AND (lifted_at IS NOT NULL OR (ends_at IS NOT NULL AND ends_at <= ?))"),
                 {t, uid, t});
    return Json{{"success", true}};
}

// Refusals come back as a normal reply with an error code. The order of the checks decides which
// code is seen: the length is judged before any query, so a short text from an account that is not
// suspended gets "body_too_short", not "not_suspended".
Json appeal(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString body = readString(call.params, "p_body").trimmed();
    const auto refuse = [](const char *code) { return Json{{"success", false}, {"error", code}}; };
    // Both limits are inclusive and apply after trimming: 30 and 2000 units pass, 29 and 2001 are
    // refused. A character outside the basic plane, such as most emoji, counts as two.
    if (body.size() < kAppealMinChars) // UTF-16 units, as the app counts them
        return refuse("body_too_short");
    if (body.size() > kAppealMaxChars)
        return refuse("body_too_long");
    const auto active = activeCase(call.db, uid, call.now);
    if (!active)
        return refuse("not_suspended");
    const QString caseId = readString(*active, "id");
    // One appeal per case for good: the query ignores the status, so a rejected appeal also blocks
    // another. The table declares no unique key on case_id, so this check is what holds the rule.
    if (call.db.one(QStringLiteral("SELECT 1 FROM account_appeals WHERE case_id = ?"), {caseId}))
        return refuse("appeal_exists");
    const QString deadline = readString(*active, "appeal_deadline");
    if (deadline.isEmpty() || timestampText(call.now) >= deadline)
        return refuse("appeal_deadline_passed");
    call.db.exec(QStringLiteral("INSERT INTO account_appeals(id, case_id, user_id, body, status, channel, created_at) "
                                "VALUES (lower(hex(randomblob(16))), ?, ?, ?, 'open', 'app', ?)"),
                 {caseId, uid, body, timestampText(call.now)});
    return Json{{"success", true}};
}

Json amIMaintenanceAdmin(RpcCall &call)
{
    // Someone not signed in gets a plain false, since the left side stops the evaluation before
    // the table is read.
    return call.caller.isSignedIn() && isMaintenanceOperator(call.db, call.caller.userId);
}

// {"user_id", "code"?, "starts_at"?, "ends_at"? (absent or null: permanent), "public_message"?,
//  "reasons"?, "username_reset"?, "appeal_deadline"? (default a week on; null: no appeal)}
Json openCase(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    // Without a code, one is made from the last five digits of the millisecond clock, padded with
    // zeros: 1700000000042 gives 42 and so "SUS-00042". It is a label for people; appeals refer to
    // the row's id.
    const QString code = readString(body, "code", QStringLiteral("SUS-%1").arg(now.toMSecsSinceEpoch() % 100000, 5, 10, QLatin1Char('0')));
    const QString starts = controlTimestamp(body, "starts_at").value_or(timestampText(now));
    const auto ends = controlTimestamp(body, "ends_at");
    // controlTimestamp returns none for both an absent key and a null one, so the explicit null
    // has to be recognised here first. Absent gives now plus seven days; null stores no deadline,
    // which appeal() and appealDocument treat as closed.
    const bool noAppeal = body.contains("appeal_deadline") && body["appeal_deadline"].is_null();
    std::optional<QString> deadline;
    if (!noAppeal)
        deadline = controlTimestamp(body, "appeal_deadline").value_or(timestampText(now.addDays(kDefaultAppealDays)));
    const Json reasons = body.contains("reasons") && body["reasons"].is_array() ? body["reasons"] : Json::array();
    // The id is drawn before the insert so that it can be returned: 16 random bytes as 32
    // lowercase hex digits.
    const QString id = db.scalar(QStringLiteral("SELECT lower(hex(randomblob(16)))")).toString();
    db.exec(QStringLiteral("INSERT INTO account_suspensions(id, user_id, code, starts_at, ends_at, public_message, reasons, username_reset, "
                           "appeal_deadline) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, uid, code, starts, ends ? QVariant(*ends) : QVariant(), readString(body, "public_message"),
             toJsonText(reasons), readBool(body, "username_reset") ? 1 : 0, deadline ? QVariant(*deadline) : QVariant()});
    return Json{{"id", id}, {"code", code}};
}

// {"user_id", "lift_kind"?, "lift_message"?}: every case in force ends now.
Json liftCase(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const QString t = timestampText(now);
    // The values for SET are bound first, then the three of the shared condition. Overlapping
    // cases in force are all lifted, while one whose starts_at is still ahead does not match and
    // will begin as planned. The reply gives the number of cases lifted.
    const qint64 lifted = db.exec(QStringLiteral("UPDATE account_suspensions SET lifted_at = ?, lift_kind = ?, lift_message = ? WHERE %1")
                                      .arg(QLatin1String(kActiveCaseWhere)),
                                  {t, optString(body, "lift_kind") ? QVariant(readString(body, "lift_kind")) : QVariant(),
                                   optString(body, "lift_message") ? QVariant(readString(body, "lift_message")) : QVariant(), uid, t, t});
    return Json{{"lifted", lifted}};
}

// {"user_id", "status": "accepted" | "partial" | "rejected", "decision_message"?, "ends_at"?
//  (partial: the shortened end), "next_review_at"?}: decides the open appeal of the case in
// force. An accepted appeal lifts the case.
Json decideAppeal(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const QString status = readString(body, "status");
    if (status != QLatin1String("accepted") && status != QLatin1String("partial") && status != QLatin1String("rejected"))
        throw RpcError(QStringLiteral("\"status\" deve ser accepted, partial ou rejected."));
    // Picks the case the same way appeal() does. The status, the case and the open appeal are all
    // checked before the first write, so these refusals leave the data unchanged.
    const auto active = activeCase(db, uid, now);
    if (!active)
        throw RpcError(QStringLiteral("not_suspended"));
    const QString caseId = readString(*active, "id");
    const auto open = db.one(QStringLiteral("SELECT id FROM account_appeals WHERE case_id = ? AND status = 'open'"), {caseId});
    if (!open)
        throw RpcError(QStringLiteral("no_open_appeal"));
    const QString t = timestampText(now);
    db.exec(QStringLiteral("UPDATE account_appeals SET status = ?, decision_message = ?, decided_at = ? WHERE id = ?"),
            {status, optString(body, "decision_message") ? QVariant(readString(body, "decision_message")) : QVariant(), t,
             readString(*open, "id")});
    // Applies to all three statuses; without the key, the review date already stored stays.
    if (const auto review = controlTimestamp(body, "next_review_at"))
        db.exec(QStringLiteral("UPDATE account_suspensions SET next_review_at = ? WHERE id = ?"), {*review, caseId});
    // Setting lifted_at takes the case out of force at once, and returnedDocument then reports it
    // with lift_kind "appeal_accepted".
    if (status == QLatin1String("accepted"))
        db.exec(QStringLiteral("UPDATE account_suspensions SET lifted_at = ?, lift_kind = 'appeal_accepted' WHERE id = ?"), {t, caseId});
    else if (status == QLatin1String("partial")) {
        // Without "ends_at" a partial decision is recorded on the appeal and the case keeps its
        // end. A rejection likewise leaves the case's dates of force untouched.
        if (const auto ends = controlTimestamp(body, "ends_at"))
            db.exec(QStringLiteral("UPDATE account_suspensions SET ends_at = ? WHERE id = ?"), {*ends, caseId});
    }
    return Json{{"case_id", caseId}, {"status", status}};
}

// {"user_id", "message"}: a warning for the student to acknowledge.
Json issueWarning(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const QString id = db.scalar(QStringLiteral("SELECT lower(hex(randomblob(16)))")).toString();
    db.exec(QStringLiteral("INSERT INTO account_warnings(id, user_id, message, created_at) VALUES (?, ?, ?, ?)"),
            {id, uid, readString(body, "message"), timestampText(now)});
    return Json{{"id", id}};
}

// {"user_id"}: the user becomes a maintenance operator.
Json addOperator(Database &db, const Json &body, const QDateTime &now)
{
    // user_id is the table's primary key, so adding the same operator again is ignored and the
    // first added_at stays.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO maintenance_operators(user_id, added_at) VALUES (?, ?)"),
            {requiredUserId(body), timestampText(now)});
    return nullptr;
}

} // namespace

bool isSuspendedAt(Database &db, const QString &userId, const QDateTime &now)
{
    // An empty id, meaning no user, is never suspended and costs no query.
    return !userId.isEmpty() && activeCase(db, userId, now).has_value();
}

bool isMaintenanceOperator(Database &db, const QString &userId)
{
    return !userId.isEmpty() && db.one(QStringLiteral("SELECT 1 FROM maintenance_operators WHERE user_id = ?"), {userId}).has_value();
}

bool isOpenToSuspendedAccounts(const QString &restSubPath)
{
    // Paths are compared whole, with the "rpc/" prefix, and must match the names registered in
    // registerModerationRpc. If one is renamed there and not here, a suspended account is no
    // longer listed as able to call it.
    static const QStringList open{QStringLiteral("rpc/me_account_status"), QStringLiteral("rpc/me_account_ack_warning"),
                                  QStringLiteral("rpc/me_account_ack_return"), QStringLiteral("rpc/me_account_appeal")};
    return open.contains(restSubPath);
}

void registerModerationRpc(ApiCatalogue &catalogue)
{
    // A case has no status column; its nullable timestamps carry its state. Null lifted_at means
    // not lifted, and null return_acked_at means the user has not yet acknowledged the end.
    TableSpec cases;
    cases.name = QStringLiteral("account_suspensions");
    cases.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("code")).notNull().byDefault(""),
        col::timestamp(QStringLiteral("starts_at")).notNull().autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("ends_at")), // null: permanent
        col::text(QStringLiteral("public_message")).notNull().byDefault(""),
        col::json(QStringLiteral("reasons")).notNull().byDefault(Json::array()),
        col::boolean(QStringLiteral("username_reset")).notNull().byDefault(false),
        col::timestamp(QStringLiteral("lifted_at")),
        col::text(QStringLiteral("lift_kind")),
        col::text(QStringLiteral("lift_message")),
        col::timestamp(QStringLiteral("appeal_deadline")), // null: no appeal through the app
        col::timestamp(QStringLiteral("next_review_at")),
        col::timestamp(QStringLiteral("return_acked_at")),
    };
    cases.primaryKey = {QStringLiteral("id")};
    cases.policy = TablePolicy::closed(); // written by moderators, read through the procedure
    catalogue.addTable(cases);

    // Unlike a case, an appeal has an explicit status: it starts as "open", the only value
    // decideAppeal looks for, and a decision replaces it, so an appeal is decided once.
    TableSpec appeals;
    appeals.name = QStringLiteral("account_appeals");
    appeals.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("case_id")).notNull(),
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("body")).notNull(),
        col::text(QStringLiteral("status")).notNull().byDefault("open"),
        col::text(QStringLiteral("channel")).notNull().byDefault("app"),
        col::timestamp(QStringLiteral("created_at")).notNull().autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("decided_at")),
        col::text(QStringLiteral("decision_message")),
    };
    appeals.primaryKey = {QStringLiteral("id")};
    appeals.policy = TablePolicy::closed();
    catalogue.addTable(appeals);

    // A null acknowledged_at marks a warning still to be shown.
    TableSpec warnings;
    warnings.name = QStringLiteral("account_warnings");
    warnings.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("message")).notNull().byDefault(""),
        col::timestamp(QStringLiteral("created_at")).notNull().autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("acknowledged_at")),
    };
    warnings.primaryKey = {QStringLiteral("id")};
    warnings.policy = TablePolicy::closed();
    catalogue.addTable(warnings);

    TableSpec operators;
    operators.name = QStringLiteral("maintenance_operators");
    operators.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::timestamp(QStringLiteral("added_at")).notNull().autoFill(AutoValue::Now),
    };
    operators.primaryKey = {QStringLiteral("user_id")};
    operators.policy = TablePolicy::closed(); // nobody joins through REST
    catalogue.addTable(operators);

    // The parameter names listed here are the keys the handlers read from call.params, so the two
    // must change together.
    catalogue.addProcedure(QStringLiteral("me_account_status"), {}, accountStatus);
    catalogue.addProcedure(QStringLiteral("me_account_ack_warning"), {{QStringLiteral("p_warning_id")}}, ackWarning);
    catalogue.addProcedure(QStringLiteral("me_account_ack_return"), {}, ackReturn);
    catalogue.addProcedure(QStringLiteral("me_account_appeal"), {{QStringLiteral("p_body")}}, appeal);
    catalogue.addProcedure(QStringLiteral("ops_am_i_maintenance_admin"), {}, amIMaintenanceAdmin);

    // These handlers receive a body and a time instead of an RpcCall, so the account they act on
    // is the "user_id" in the body, not a signed-in caller.
    catalogue.addTestControl(QStringLiteral("account_suspension"), openCase);
    catalogue.addTestControl(QStringLiteral("account_suspension/lift"), liftCase);
    catalogue.addTestControl(QStringLiteral("account_appeal/decide"), decideAppeal);
    catalogue.addTestControl(QStringLiteral("account_warning"), issueWarning);
    catalogue.addTestControl(QStringLiteral("maintenance_operator"), addOperator);
}

} // namespace kelvra::backend
