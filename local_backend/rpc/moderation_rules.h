#pragma once
// What the server checks of an account's moderation state before it serves a request:
// whether a suspension case is in force, and whether the caller is a maintenance operator.

#include "local_backend/server/database.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend {

// A case that has begun, is not lifted and has not ended at now.
[[nodiscard]] bool isSuspendedAt(Database &db, const QString &userId, const QDateTime &now);
// The user is in the closed operators table.
[[nodiscard]] bool isMaintenanceOperator(Database &db, const QString &userId);
// The procedures a suspended account may still call (status, acknowledgements, appeal).
[[nodiscard]] bool isOpenToSuspendedAccounts(const QString &restSubPath);

} // namespace kelvra::backend
