#pragma once
// The guardian's side of the link as the guardian procedures, the guardian service and
// the test controls share it: guardian accounts (auth users whose app metadata says
// "account_kind": "guardian", written here only), the link's events and endings, and the
// one-time sign-in tokens the guardian service hands out.

#include "local_backend/server/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra::backend {

class ApiCatalogue;

namespace guardian {

inline constexpr char kAccounts[] = "guardian_accounts";
inline constexpr char kEvents[] = "guardian_link_events";
inline constexpr char kHistory[] = "guardian_link_history";
inline constexpr char kEmailBlocks[] = "guardian_email_blocks";
inline constexpr char kLoginRequests[] = "guardian_login_requests";
inline constexpr char kServiceFlags[] = "guardian_service_flags";

inline constexpr char kTermsVersion[] = "2026-03";
inline constexpr int kRecentlyEndedDays = 30;
inline constexpr int kDeclineBlockDays = 180;

// The tables above, declared once.
void declareAccountTables(ApiCatalogue &catalogue);

[[nodiscard]] bool isGuardianAccount(Database &db, const QString &uid);
// "guardian", "student" or "none": what an address already is.
[[nodiscard]] QString accountKindOf(Database &db, const QString &email);
// The guardian account of the address (lower case), made without a password when there
// is none; an address of a student account gives none.
[[nodiscard]] std::optional<QString> ensureGuardianAccount(Database &db, const QString &email, const QString &name,
                                                           const QDateTime &now);

// The link's history entry; details is a JSON object.
void logLinkEvent(Database &db, const QString &teenId, const QString &guardianId, const QString &kind, const Json &details,
                  const QString &actor, const QDateTime &now);
// Ends the teen's link (the teen is left with the locked controls of an unlinked minor):
// the teen's last ending, the guardian's recent endings and the usage pings go with it.
// False when there was no link.
bool endLink(Database &db, const QString &teenId, const QString &reason, const QDateTime &now);

struct SignInToken {
    QString code;      // eight digits; empty when only the link signs in
    QString tokenHash; // the secret the magic link carries
};
// A single-use sign-in for the guardian, valid for lifetimeSec. With a code, earlier
// codes of the account stop working.
[[nodiscard]] SignInToken issueSignIn(Database &db, const QString &uid, bool withCode, qint64 lifetimeSec,
                                      const QDateTime &now);

} // namespace guardian

// The guardian's procedures (guardian_panel_rpc.cpp) and the demo guardian of data files
// (guardian_demo_seed.cpp), registered with the guardian module.
void registerGuardianPanelProcedures(ApiCatalogue &catalogue);
void registerGuardianDemoSeed(ApiCatalogue &catalogue);

} // namespace kelvra::backend
