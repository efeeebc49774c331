/*
 * Credits XP by adding a ledger row and then writing the new total, with the level derived from
 * it, to the profile. It also registers the ledger table and a test control that reads both sides
 * back for comparison.
 */
#include "local_backend/rpc/xp_ledger.h"

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

qint64 creditXp(Database &db, const QString &uid, qint64 amount, const QString &source, const QDateTime &now)
{
    const qint64 current = db.scalar(QStringLiteral("SELECT xp FROM user_profiles WHERE user_id = ?"), {uid}).toLongLong();
    if (amount <= 0)
        return current;
    // The sum is made here from the value read above, so both belong in one transaction; a credit
    // landing between the read and the update would be overwritten.
    const qint64 total = current + amount;
    const QString stamp = timestampText(now);
    // day is stored apart from earned_at because the Brasília date can differ from the UTC one:
    // 01:30 UTC on 10 May is still 9 May there.
    db.exec(QStringLiteral("INSERT INTO xp_ledger(id, user_id, amount, source, earned_at, day) "
                           "VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?)"),
            {uid, amount, source, stamp, brasiliaDate(now).toString(Qt::ISODate)});
    db.exec(QStringLiteral("UPDATE user_profiles SET xp = ?, level = ?, updated_at = ? WHERE user_id = ?"),
            {total, levelForXp(total), stamp, uid});
    return total;
}

void registerXpLedgerRpc(ApiCatalogue &catalogue)
{
    TableSpec ledger;
    ledger.name = QStringLiteral("xp_ledger");
    ledger.columns = {
        col::text(QStringLiteral("id")).notNull(),
        col::text(QStringLiteral("user_id")).notNull(),
        col::integer(QStringLiteral("amount")).notNull(),
        col::text(QStringLiteral("source")).notNull(),
        col::timestamp(QStringLiteral("earned_at")).notNull(),
        col::text(QStringLiteral("day")).notNull(), // the Brasília calendar date
    };
    ledger.primaryKey = {QStringLiteral("id")};
    ledger.policy = TablePolicy::closed();
    catalogue.addTable(ledger);
    // A student's ledger and profile XP, for tests that check what was credited.
    catalogue.addTestControl(QStringLiteral("xp_ledger"), [](Database &db, const Json &body, const QDateTime &) {
        const QString uid = requiredUserId(body);
        // Credits with the same earned_at are ordered by rowid, since the random id says nothing
        // about order.
        return Json{{"rows", db.rows(QStringLiteral("SELECT amount, source, day FROM xp_ledger WHERE user_id = ? ORDER BY earned_at, rowid"), {uid})},
                    {"xp", db.scalar(QStringLiteral("SELECT xp FROM user_profiles WHERE user_id = ?"), {uid}).toLongLong()}};
    });
}

} // namespace kelvra::backend
