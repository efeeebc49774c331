#pragma once
// The signed-in student's moderation record as "me_account_status" returns it: the
// suspension case, the appeal, a pending warning and the notice that a suspension ended.
// Immutable values. Text fields are strict (another JSON type makes the whole reply
// unreadable: AccountStatusReadError); timestamps and flags are lenient.

#include "platform/json/json.h"

#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AccountStatusReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AppealStatus { open, accepted, partial, rejected };
enum class AppealSubmitError { tooShort, tooLong, notAllowed, notSuspended, network };

// "AppealStatus.open", "AppealSubmitError.tooShort", …
[[nodiscard]] QString appealStatusName(AppealStatus status);
[[nodiscard]] QString appealSubmitErrorName(AppealSubmitError error);
// The member with that wire value ("open", "accepted", "partial", "rejected"), else none.
[[nodiscard]] std::optional<AppealStatus> appealStatusFromWire(const QString &wire);

struct AccountSuspension {
    QString code;
    QDateTime startsAt;               // UTC
    std::optional<QDateTime> endsAt;  // none: permanent
    QString publicMessage;
    QStringList reasons;
    bool usernameReset = false;

    friend bool operator==(const AccountSuspension &, const AccountSuspension &) = default;
    [[nodiscard]] static AccountSuspension fromJson(const Json &object);
    // No end: always; else strictly before the end (the start is not consulted).
    [[nodiscard]] bool isActiveAt(const QDateTime &t) const { return !endsAt || t < *endsAt; }
    // From t to the end, negative once it has passed; none without an end.
    [[nodiscard]] std::optional<std::chrono::milliseconds> remainingAt(const QDateTime &t) const;
};

struct AccountWarning {
    QString id;
    QString message;
    [[nodiscard]] static AccountWarning fromJson(const Json &object);
};

struct AccountReturnNotice {
    std::optional<QString> liftKind;
    std::optional<QString> liftMessage;
    bool usernameReset = false;
    [[nodiscard]] static AccountReturnNotice fromJson(const Json &object);
    // Lifted because the suspension was an error or an appeal was accepted.
    [[nodiscard]] bool wasMistake() const
    {
        return liftKind == QLatin1String("error") || liftKind == QLatin1String("appeal_accepted");
    }
};

struct AppealLast {
    std::optional<AppealStatus> status;
    std::optional<QString> channel;
    std::optional<QDateTime> createdAt;
    std::optional<QString> decisionMessage;
    friend bool operator==(const AppealLast &, const AppealLast &) = default;
};

struct AppealState {
    bool canAppeal = false;
    std::optional<QDateTime> deadline;
    std::optional<QDateTime> nextReviewAt;
    std::optional<AppealLast> last;
    friend bool operator==(const AppealState &, const AppealState &) = default;
    // A value that is not an object (or none) gives the empty state.
    [[nodiscard]] static AppealState fromJson(const Json &value);
};

struct AccountStatus {
    QDateTime now; // the server's clock; the client's when the reply has none
    bool suspended = false;
    std::optional<AccountSuspension> suspensionCase; // only when "suspended" is true
    AppealState appeal;
    std::optional<AccountReturnNotice> returned;
    std::optional<AccountWarning> warning;

    [[nodiscard]] static AccountStatus fromJson(const Json &object);
    [[nodiscard]] AccountStatus withoutWarning() const;
    [[nodiscard]] AccountStatus withoutReturnNotice() const;
};

} // namespace kelvra
