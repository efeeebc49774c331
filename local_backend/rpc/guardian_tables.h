#pragma once
// The guardian tables as the guardian procedures and the guardian link service share
// them: names, the locked controls of an unlinked minor, the masked form of an address
// and the pending invitation.

#include "local_backend/server/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra::backend::guardian {

inline constexpr char kLinks[] = "guardian_links";
inline constexpr char kInvites[] = "guardian_invites";
inline constexpr char kInviteSends[] = "guardian_invite_sends";

// Everything off, no purchases, no daily limit.
[[nodiscard]] Json lockedControls();
// "a***@dominio.com"; the domain stays readable so the student recognises the address.
[[nodiscard]] QString maskedEmail(const QString &email);
// The student's invitation while it has not expired.
[[nodiscard]] std::optional<Json> pendingInvite(Database &db, const QString &uid, const QDateTime &now);

} // namespace kelvra::backend::guardian
