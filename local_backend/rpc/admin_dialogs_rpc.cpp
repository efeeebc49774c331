// Operator dialogs: a queue of dialogs addressed to one student each, reached only through
// the three procedures and only by that student. "me_dialog_next" answers the oldest one
// not yet answered; "me_dialog_shown" stamps its first showing; "me_dialog_answer" records
// one of the three choices with the caller's platform and version, after which it never
// comes back. Every new student account gets one welcome dialog that opens the news page.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

// COALESCE matters for accounts without an account_kind: json_extract gives NULL for them, and
// NULL <> 'guardian' is not true, so without it they would get no dialog. The strftime call turns
// the signup time into UTC with milliseconds before the fixed offset is added, so 09:00:00-03:00
// becomes 12:00:00.000+00:00.
constexpr char kWelcomeDialogTrigger[] = R"SQL(
CREATE TRIGGER IF NOT EXISTS admin_dialog_on_signup AFTER INSERT ON auth_users
WHEN COALESCE(json_extract(NEW.app_metadata, '$.account_kind'), '') <> 'guardian'
BEGIN
  INSERT INTO admin_dialogs(id, user_id, title, body, force, button_count, primary_button, secondary_button, created_at)
  VALUES (lower(hex(randomblob(16))), NEW.id, 'Novidades e avisos em um só lugar',
          'Agora as novidades do Kelvra e os avisos da equipe ficam reunidos numa página só. Dá uma olhada quando puder!',
          0, 2,
          json_object('label', 'Ver novidades', 'action', 'ROUTER', 'route', '/noticias-e-avisos'),
          json_object('label', 'Agora não', 'action', 'CLOSE'),
          strftime('%Y-%m-%dT%H:%M:%f', NEW.created_at) || '+00:00');
END;
)SQL";

// Buttons are stored as JSON text and handed out as JSON values. Empty text and text that does not
// parse both come back as null, so a damaged button does not make the whole call fail.
Json buttonDocument(const Json &row, const char *column)
{
    const QString text = readString(row, column);
    if (text.isEmpty())
        return nullptr;
    return parseJson(text).value_or(Json(nullptr));
}

Json dialogNext(RpcCall &call)
{
    const QString uid = call.requireUser();
    // Reading changes nothing, so repeated calls return the same dialog until it is answered;
    // showing it is not enough to move the queue on. The rowid settles ties in created_at, which
    // the random id could not do in a meaningful order.
    const auto row = call.db.one(QStringLiteral("SELECT * FROM admin_dialogs WHERE user_id = ? AND answered_at IS NULL "
                                                "ORDER BY created_at, rowid LIMIT 1"),
                                 {uid});
    if (!row)
        return nullptr;
    Json dialog{{"id", readString(*row, "id")},
                {"title", readString(*row, "title")},
                {"body", readString(*row, "body")},
                {"force", readInt(*row, "force") != 0},
                {"button_count", readInt(*row, "button_count")},
                {"primary", buttonDocument(*row, "primary_button")}};
    // The key is left out when there is no second button, whereas "primary" is present in every
    // dialog, if need be as null.
    if (const Json secondary = buttonDocument(*row, "secondary_button"); !secondary.is_null())
        dialog["secondary"] = secondary;
    return dialog;
}

Json dialogShown(RpcCall &call)
{
    const QString uid = call.requireUser();
    // coalesce keeps the first time while the counter rises on every call: shown at 10:00 and
    // again at 10:05 leaves shown_at at 10:00 and shown_count at 2. An unknown id, or one that
    // belongs to another student, matches no row and still gets the same null answer.
    call.db.exec(QStringLiteral("UPDATE admin_dialogs SET shown_at = coalesce(shown_at, ?), shown_count = shown_count + 1 "
                                "WHERE id = ? AND user_id = ?"),
                 {timestampText(call.now), readString(call.params, "p_dialog_id"), uid});
    return nullptr;
}

Json dialogAnswer(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString choice = readString(call.params, "p_choice");
    if (choice != QLatin1String("primary") && choice != QLatin1String("secondary") && choice != QLatin1String("dismiss"))
        throw RpcError(QStringLiteral("invalid_choice"));
    const QString id = readString(call.params, "p_dialog_id");
    // Looked up separately so that the two cases in which the update changes nothing can be told
    // apart: an unknown dialog is an error, an answered one gives success false. Another student's
    // dialog gets the same error as one that does not exist.
    if (!call.db.one(QStringLiteral("SELECT 1 FROM admin_dialogs WHERE id = ? AND user_id = ?"), {id, uid}))
        throw RpcError(QStringLiteral("dialog_not_found"));
    // The answered_at IS NULL condition makes the first answer final. A repeated call changes 0
    // rows, so the recorded choice, time, platform and version stay as they were.
    const qint64 changed = call.db.exec(QStringLiteral("UPDATE admin_dialogs SET answered_at = ?, choice = ?, platform = ?, app_version = ? "
                                                       "WHERE id = ? AND user_id = ? AND answered_at IS NULL"),
                                        {timestampText(call.now), choice, readString(call.params, "p_platform"),
                                         readString(call.params, "p_app_version"), id, uid});
    return Json{{"success", changed > 0}};
}

// {"user_id", "title"?, "body"?, "primary": button, "secondary"?: button, "button_count"?
//  (default: 2 with a secondary, else 1), "force"?, "created_at"?}: queues one dialog.
Json queueDialog(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    if (!body.contains("primary"))
        throw RpcError(QStringLiteral("\"primary\" é obrigatório."));
    // An explicit JSON null counts as no second button, the same as a missing key.
    const bool hasSecondary = body.contains("secondary") && !body["secondary"].is_null();
    // An integer button_count wins over the buttons present and is not compared with them. A
    // string or a fraction such as 2.0 is ignored, and the default applies.
    const qint64 count = body.contains("button_count") && body["button_count"].is_number_integer()
                             ? body["button_count"].get<qint64>()
                             : (hasSecondary ? 2 : 1);
    QString created = timestampText(now);
    // A given time is parsed and written out again in the format used for the current time,
    // because the queue is sorted on this column. An earlier time than those already waiting puts
    // the dialog ahead of them.
    if (const auto at = optString(body, "created_at"))
        created = timestampText(parseTimestamp(*at));
    // Made before the insert so that the same id can be returned to the caller.
    const QString id = db.scalar(QStringLiteral("SELECT lower(hex(randomblob(16)))")).toString();
    db.exec(QStringLiteral("INSERT INTO admin_dialogs(id, user_id, title, body, force, button_count, primary_button, "
                           "secondary_button, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, uid, readString(body, "title"), readString(body, "body"), readBool(body, "force") ? 1 : 0, count,
             toJsonText(body["primary"]), hasSecondary ? QVariant(toJsonText(body["secondary"])) : QVariant(), created});
    return Json{{"id", id}};
}

// {"user_id"}: the student's dialogs with what the backend recorded, oldest first.
Json listDialogs(Database &db, const Json &body, const QDateTime &)
{
    const QString uid = requiredUserId(body);
    // Uses the same order as dialogNext, so the first entry without an answered_at is the one the
    // student gets next.
    return Json{{"dialogs", db.rows(QStringLiteral("SELECT id, title, shown_at, shown_count, answered_at, choice, platform, "
                                                  "app_version FROM admin_dialogs WHERE user_id = ? ORDER BY created_at, rowid"),
                                   {uid})}};
}

} // namespace

void registerAdminDialogsRpc(ApiCatalogue &catalogue)
{
    TableSpec dialogs;
    dialogs.name = QStringLiteral("admin_dialogs");
    dialogs.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("title")).notNull().byDefault(""),
        col::text(QStringLiteral("body")).notNull().byDefault(""),
        col::boolean(QStringLiteral("force")).notNull().byDefault(false),
        col::integer(QStringLiteral("button_count")).notNull().byDefault(1),
        col::json(QStringLiteral("primary_button")).notNull(),
        col::json(QStringLiteral("secondary_button")),
        col::timestamp(QStringLiteral("created_at")).notNull().autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("shown_at")),
        col::integer(QStringLiteral("shown_count")).notNull().byDefault(0),
        col::timestamp(QStringLiteral("answered_at")),
        col::text(QStringLiteral("choice")),
        col::text(QStringLiteral("platform")),
        col::text(QStringLiteral("app_version")),
    };
    dialogs.primaryKey = {QStringLiteral("id")};
    dialogs.policy = TablePolicy::closed(); // queued by operators, read through the procedures
    catalogue.addTable(dialogs);

    catalogue.addProcedure(QStringLiteral("me_dialog_next"), {}, dialogNext);
    catalogue.addProcedure(QStringLiteral("me_dialog_shown"), {{QStringLiteral("p_dialog_id")}}, dialogShown);
    catalogue.addProcedure(QStringLiteral("me_dialog_answer"),
                           {{QStringLiteral("p_dialog_id")}, {QStringLiteral("p_choice")}, {QStringLiteral("p_platform"), false},
                            {QStringLiteral("p_app_version"), false}},
                           dialogAnswer);
    // The script uses IF NOT EXISTS, so running it again leaves an existing trigger as it is;
    // changed trigger text reaches such a database only if the old trigger is dropped first.
    // Accounts inserted before the trigger exists get no welcome dialog.
    catalogue.addSeed({QStringLiteral("admin_dialog_on_signup"), 1,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromUtf8(kWelcomeDialogTrigger)); }});

    // Unlike the procedures above, these two take the student from the request body instead of
    // from the signed-in caller.
    catalogue.addTestControl(QStringLiteral("admin_dialog"), queueDialog);
    catalogue.addTestControl(QStringLiteral("admin_dialogs"), listDialogs);
}

} // namespace kelvra::backend
