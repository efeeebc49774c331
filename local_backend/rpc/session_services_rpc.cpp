// Session, storage and platform services: account deletion, the olympiad catalogue table
// (read by the study list) and its seed, which the edge service's catalogue serves too,
// and the acquisition survey's answers.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/seed_files.h"

namespace kelvra::backend {

namespace {
// fn_delete_own_account compares p_confirmation with this text exactly, case and spaces included,
// so a change here has to reach the caller at the same time.
constexpr char kDeleteConfirmation[] = "OFKHJXL DVSBQ NUZWO";

// The survey's answers as the application sends them; a skipped survey sends null.
const QStringList kAcquisitionSources{QStringLiteral("google"),   QStringLiteral("youtube"), QStringLiteral("tiktok"),
                                      QStringLiteral("whatsapp"), QStringLiteral("friend"),  QStringLiteral("school"),
                                      QStringLiteral("other")};

// Declares the survey table and the one procedure that writes it. The table holds at most one row
// per user, and a row with a null source still records that the user was asked and skipped.
void registerAcquisition(ApiCatalogue &catalogue)
{
    TableSpec t;
    t.name = QStringLiteral("user_acquisition");
    t.columns = {
        col::text(QStringLiteral("user_id")).notNull(),
        col::text(QStringLiteral("source")), // null: skipped
        col::timestamp(QStringLiteral("answered_at")).autoFill(AutoValue::Now),
    };
    // The upsert below names this key in its ON CONFLICT clause, so the two must change together.
    t.primaryKey = {QStringLiteral("user_id")};
    // Written only by the procedure; a student reads only the own row.
    t.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(t);

    catalogue.addProcedure(QStringLiteral("submit_acquisition_source"), {{QStringLiteral("p_source"), false}},
                           [](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        // A call without p_source and one with an explicit null take the same path: both are
        // stored as a skipped survey.
        const Json source = call.params.value("p_source", Json(nullptr));
        QVariant value;
        if (!source.is_null()) {
            // The type test has to come first, since get<std::string>() throws on a JSON value
            // that is not a string. The match is case-sensitive: "google" passes, "Google" is
            // refused.
            if (!source.is_string() || !kAcquisitionSources.contains(QString::fromStdString(source.get<std::string>())))
                throw RpcError(QStringLiteral("invalid_source"));
            value = QString::fromStdString(source.get<std::string>());
        }
        // Answering again replaces the earlier row rather than failing, so a skip sent after
        // "friend" sets the source back to null. The time comes from call.now on both paths, not
        // from the column's automatic fill.
        call.db.exec(QStringLiteral("INSERT INTO user_acquisition(user_id, source, answered_at) VALUES(?, ?, ?) "
                                    "ON CONFLICT(user_id) DO UPDATE SET source = excluded.source, answered_at = excluded.answered_at"),
                     {uid, value, timestampText(call.now)});
        return Json(nullptr);
    });
}
} // namespace

// The deletion procedure keeps a reference to the catalogue and reads its tables when called, not
// when registered. Tables added by later modules are therefore covered too, and the catalogue must
// outlive the procedure.
void registerSessionServicesRpc(ApiCatalogue &catalogue)
{
    // Deletes the caller and everything the caller owns: every declared table's rows
    // under its owner column, then the account (its sessions and tokens cascade). Only
    // auth.uid() can be deleted; the phrase guards against a stray call, not an attacker.
    catalogue.addProcedure(QStringLiteral("fn_delete_own_account"), {{QStringLiteral("p_confirmation")}},
                           [&catalogue](RpcCall &call) -> Json {
        const QString uid = call.requireUser();
        // Checked before the transaction opens, so a wrong phrase leaves every row untouched.
        if (readString(call.params, "p_confirmation") != QLatin1String(kDeleteConfirmation))
            throw RpcError(QStringLiteral("invalid_confirmation"));
        // One transaction covers all the deletes, so a failure halfway does not leave an account
        // with part of its data gone.
        call.db.transaction([&] {
            // Tables whose columns do not include their owner column are passed over. Table and
            // column names cannot be bound as SQL parameters, hence the quoted identifiers, while
            // the user id is bound.
            for (const TableSpec &table : catalogue.tables()) {
                if (table.column(table.ownerColumn))
                    call.db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteIdent(table.name), quoteIdent(table.ownerColumn)),
                                 {uid});
            }
            call.db.exec(QStringLiteral("DELETE FROM auth_users WHERE id = ?"), {uid});
        });
        return Json{{"success", true}};
    });

    TableSpec olympiads;
    olympiads.name = QStringLiteral("olympiads");
    olympiads.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("slug")).notNull(),
        col::text(QStringLiteral("name")).notNull(),
        col::text(QStringLiteral("short_name")).notNull(),
        col::text(QStringLiteral("area")),
        col::text(QStringLiteral("description_md")),
        col::text(QStringLiteral("official_url")),
        col::boolean(QStringLiteral("active")).notNull().byDefault(true),
        col::boolean(QStringLiteral("is_free")).notNull().byDefault(false),
        col::boolean(QStringLiteral("insc_aluno")).notNull().byDefault(false),
        col::boolean(QStringLiteral("insc_escola")).notNull().byDefault(true),
        col::boolean(QStringLiteral("has_questions")).notNull().byDefault(false),
        col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("updated_at")).autoFill(AutoValue::Now),
    };
    olympiads.primaryKey = {QStringLiteral("id")};
    // The seed's conflict clause names only id, so an entry with a new id but a slug already in
    // the table still breaks this key.
    olympiads.uniqueKeys = {{QStringLiteral("slug")}};
    olympiads.policy = TablePolicy::publicRead();
    catalogue.addTable(olympiads);

    registerAcquisition(catalogue);

    // A seed file without an "olympiads" entry gives an empty list, and the step then inserts
    // nothing.
    catalogue.addSeed({QStringLiteral("olympiads"), 2, [](Database &db, const QDateTime &) {
        const Json list = seed::json(QStringLiteral("olympiads.json")).value("olympiads", Json::array());
        for (const Json &o : list) {
            // The fallbacks passed below repeat the column defaults above (active and insc_escola
            // true, the others false). The insert names every column, so the table's own defaults
            // do not apply here; change both places together.
            auto flag = [&](const char *key, bool fallback) { return QVariant(readBool(o, key, fallback)); };
            // Keeps an absent optional text as SQL NULL instead of an empty string.
            auto textOrNull = [&](const char *key) {
                const auto v = optString(o, key);
                return v ? QVariant(*v) : QVariant();
            };
            // A row whose id exists is left as it is, so running the seed again adds new entries
            // but does not carry edited ones into the table.
            db.exec(QStringLiteral("INSERT INTO olympiads(id, slug, name, short_name, area, description_md, official_url, active, is_free, "
                                   "insc_aluno, insc_escola, has_questions, created_at, updated_at) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
                                   "ON CONFLICT(id) DO NOTHING"),
                    {readString(o, "id"), readString(o, "slug"), readString(o, "name"), readString(o, "short_name"), textOrNull("area"),
                     textOrNull("description_md"), textOrNull("official_url"), flag("active", true), flag("is_free", false),
                     flag("insc_aluno", false), flag("insc_escola", true), flag("has_questions", false),
                     timestampText(parseTimestamp(readString(o, "created_at"))), timestampText(parseTimestamp(readString(o, "updated_at")))});
        }
    }});
}

} // namespace kelvra::backend
