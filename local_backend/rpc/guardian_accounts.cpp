/*
 * Declares the guardian tables and carries out the account, link and sign-in steps that write to
 * the database. What makes an auth user a guardian is the account_kind mark in its app metadata:
 * ensureGuardianAccount writes it, and isGuardianAccount reads it for the other account functions.
 * Link changes leave their trace through logLinkEvent and endLink, with the time passed in by the
 * caller. issueSignIn hands the plain secrets back to its caller and stores digests of them.
 */
#include "local_backend/rpc/guardian_accounts.h"

#include "local_backend/rpc/guardian_tables.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

namespace kelvra::backend::guardian {

namespace {

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The length counts random bytes, not characters: 32 bytes give 43 characters once the padding is
// left off. The loop overwrites each byte, so the array can start uninitialized.
QString randomUrlToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Sets the closed policy in one place, so a table declared through it cannot miss it.
TableSpec closedTable(const char *name, std::vector<ColumnSpec> columns, QStringList key)
{
    TableSpec t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = TablePolicy::closed();
    return t;
}

} // namespace

void declareAccountTables(ApiCatalogue &catalogue)
{
    // The guardian's own row: the name given at acceptance or changed in the panel.
    catalogue.addTable(closedTable(kAccounts,
                                   {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("name")).notNull(),
                                    col::text(QStringLiteral("email")).notNull(),
                                    col::timestamp(QStringLiteral("created_at")).notNull().autoFill(AutoValue::Now)},
                                   {QStringLiteral("user_id")}));
    // Events have their own id as key, so a teen and guardian can have many. Details are never
    // null and default to an empty object.
    catalogue.addTable(closedTable(kEvents,
                                   {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                                    col::text(QStringLiteral("teen_id")).notNull(), col::text(QStringLiteral("guardian_id")).notNull(),
                                    col::text(QStringLiteral("kind")).notNull(),
                                    col::json(QStringLiteral("details")).notNull().byDefault(Json::object()),
                                    col::text(QStringLiteral("actor")), col::timestamp(QStringLiteral("at")).notNull()},
                                   {QStringLiteral("id")}));
    // Keyed by its own id, so one teen can have several past links here, whereas
    // guardian_link_endings keeps one row per teen.
    catalogue.addTable(closedTable(kHistory,
                                   {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                                    col::text(QStringLiteral("teen_id")).notNull(), col::text(QStringLiteral("guardian_id")).notNull(),
                                    col::text(QStringLiteral("reason")).notNull(), col::timestamp(QStringLiteral("ended_at")).notNull()},
                                   {QStringLiteral("id")}));
    // The address is the key, so it has at most one block, and it needs no account to have one.
    catalogue.addTable(closedTable(kEmailBlocks,
                                   {col::text(QStringLiteral("email")).notNull(), col::timestamp(QStringLiteral("blocked_until")).notNull()},
                                   {QStringLiteral("email")}));
    catalogue.addTable(closedTable(kLoginRequests,
                                   {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                                    col::text(QStringLiteral("email")).notNull(), col::text(QStringLiteral("client")).notNull(),
                                    col::timestamp(QStringLiteral("requested_at")).notNull()},
                                   {QStringLiteral("id")}));
    // The value may be null; only the name is required.
    catalogue.addTable(closedTable(kServiceFlags,
                                   {col::text(QStringLiteral("name")).notNull(), col::json(QStringLiteral("value"))},
                                   {QStringLiteral("name")}));
}

// json_valid comes before json_extract because the latter raises an error on malformed JSON. An
// account with null or unreadable metadata is therefore no guardian.
bool isGuardianAccount(Database &db, const QString &uid)
{
    if (uid.isEmpty())
        return false;
    return db.one(QStringLiteral("SELECT 1 FROM auth_users WHERE id = ? AND json_valid(app_metadata) "
                                 "AND json_extract(app_metadata, '$.account_kind') = 'guardian'"),
                  {uid})
        .has_value();
}

// Trims and lowers the address just as ensureGuardianAccount does before storing it, so both find
// the same row. An account without the guardian mark counts as a student.
QString accountKindOf(Database &db, const QString &email)
{
    const auto row = db.one(QStringLiteral("SELECT id FROM auth_users WHERE email = ?"), {email.trimmed().toLower()});
    if (!row)
        return QStringLiteral("none");
    return isGuardianAccount(db, readString(*row, "id")) ? QStringLiteral("guardian") : QStringLiteral("student");
}

std::optional<QString> ensureGuardianAccount(Database &db, const QString &address, const QString &name, const QDateTime &now)
{
    const QString email = address.trimmed().toLower();
    QString uid;
    if (const auto row = db.one(QStringLiteral("SELECT id FROM auth_users WHERE email = ?"), {email})) {
        uid = readString(*row, "id");
        // A student's address stops here, before anything is written: the account is not turned
        // into a guardian's.
        if (!isGuardianAccount(db, uid))
            return std::nullopt;
    } else {
        // The new account starts with its address confirmed and a null password, so signing in
        // depends on one-time tokens such as those of issueSignIn.
        uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString t = isoUtc(now);
        const Json appMeta{{"provider", "email"}, {"providers", Json::array({"email"})}, {"account_kind", "guardian"}};
        db.exec(QStringLiteral("INSERT INTO auth_users(id, email, password_hash, email_confirmed_at, app_metadata, user_metadata, "
                               "created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)"),
                {uid, email, t, toJsonText(appMeta), toJsonText(Json{{"name", name}}), t, t});
    }
    // Runs for existing accounts too, which adds the row if it is absent. On a conflict nothing
    // changes, so a name edited later survives another call with the old one.
    db.exec(QStringLiteral("INSERT INTO guardian_accounts(user_id, name, email, created_at) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT(user_id) DO NOTHING"),
            {uid, name, email, timestampText(now)});
    return uid;
}

// The id is made in the SQL as 32 hex digits. Details that are not an object are stored as an
// empty one. The time may lie in the past: the demo seed logs its events at the link's start.
void logLinkEvent(Database &db, const QString &teenId, const QString &guardianId, const QString &kind, const Json &details,
                  const QString &actor, const QDateTime &now)
{
    db.exec(QStringLiteral("INSERT INTO guardian_link_events(id, teen_id, guardian_id, kind, details, actor, at) "
                           "VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?, ?)"),
            {teenId, guardianId, kind, toJsonText(details.is_object() ? details : Json::object()), actor, timestampText(now)});
}

bool endLink(Database &db, const QString &teenId, const QString &reason, const QDateTime &now)
{
    const auto link = db.one(QStringLiteral("SELECT guardian_id FROM guardian_links WHERE user_id = ?"), {teenId});
    if (!link)
        return false;
    // The guardian has to be read before the delete, as the history row below still needs it.
    const QString guardianId = readString(*link, "guardian_id");
    db.exec(QStringLiteral("DELETE FROM guardian_links WHERE user_id = ?"), {teenId});
    // A teen has one row here, so a later ending replaces the reason and time of the earlier one.
    db.exec(QStringLiteral("INSERT INTO guardian_link_endings(user_id, reason, ended_at) VALUES (?, ?, ?) "
                           "ON CONFLICT(user_id) DO UPDATE SET reason = excluded.reason, ended_at = excluded.ended_at"),
            {teenId, reason, timestampText(now)});
    // A link can lack a guardian id; such an ending is kept for the teen but gets no history row.
    if (!guardianId.isEmpty())
        db.exec(QStringLiteral("INSERT INTO guardian_link_history(id, teen_id, guardian_id, reason, ended_at) "
                               "VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?)"),
                {teenId, guardianId, reason, timestampText(now)});
    // Only the pings are removed; the daily totals in usage_days are not touched here.
    db.exec(QStringLiteral("DELETE FROM usage_pings WHERE user_id = ?"), {teenId});
    return true;
}

SignInToken issueSignIn(Database &db, const QString &uid, bool withCode, qint64 lifetimeSec, const QDateTime &now)
{
    SignInToken out;
    // The caller gets this text itself, while the table gets its digest, so the link cannot be
    // rebuilt from the row later.
    out.tokenHash = randomUrlToken(32);
    // Without a code, the code column holds a digest nobody can type.
    QString codeHash = sha256Hex(randomUrlToken(32));
    if (withCode) {
        // Draws from 0 to 99999999 and pads with zeros, so 4217 becomes 00004217 and the code has
        // eight digits in each case.
        out.code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000), 8, 10, QLatin1Char('0'));
        // The account id is part of the digested text, so equal codes of two accounts give
        // different digests. Whatever checks a code has to join the two in the same way.
        codeHash = sha256Hex(uid + QLatin1Char(':') + out.code);
        // Removes the account's earlier magic links along with their codes, since both share a
        // row. It must run before the insert, or it would delete the new token too. Without a
        // code, earlier tokens stay.
        db.exec(QStringLiteral("DELETE FROM auth_one_time_tokens WHERE user_id = ? AND kind = 'magiclink'"), {uid});
    }
    // The expiry is stored as epoch seconds but the creation time as ISO text, so the two columns
    // cannot be compared directly. With a lifetime of 600, the token expires ten minutes after
    // now.
    db.exec(QStringLiteral("INSERT INTO auth_one_time_tokens(link_hash, code_hash, user_id, kind, redirect_to, expires_at, created_at) "
                           "VALUES (?, ?, ?, 'magiclink', NULL, ?, ?)"),
            {sha256Hex(out.tokenHash), codeHash, uid, now.toSecsSinceEpoch() + lifetimeSec, isoUtc(now)});
    return out;
}

} // namespace kelvra::backend::guardian
