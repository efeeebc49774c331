#pragma once
// XP credited to a student goes through creditXp alone: one dated row of the ledger
// per credit (its source says what earned it), and the profile's XP and level kept in
// step with it. Boards, records and heatmaps can count from the ledger.


#include <QDateTime>
#include <QString>

namespace kelvra::backend {

class ApiCatalogue;
class Database;

// Adds amount (nothing for 0 or less) to uid's XP at now and answers the new total; the
// caller runs it inside its own transaction.
qint64 creditXp(Database &db, const QString &uid, qint64 amount, const QString &source, const QDateTime &now);

// The ledger table: closed to clients, written by creditXp only.
void registerXpLedgerRpc(ApiCatalogue &catalogue);

} // namespace kelvra::backend
