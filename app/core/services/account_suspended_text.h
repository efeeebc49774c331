#pragma once
// The wording of the suspended-account page and of the notice that a suspension ended.
// Every time is shown on the Brasília clock (UTC minus 3 h), whatever the machine's zone;
// every function is pure and takes what it shows.

#include "core/services/account_status.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

class AccountSuspendedText {
public:
    // "Sua conta foi suspensa de vez" without an end, else "Sua conta está suspensa".
    [[nodiscard]] static QString title(const AccountSuspension &suspension);
    [[nodiscard]] static QString subtitle(const AccountSuspension &suspension);
    // "Código SUS-1 · desde 5 mar, 09:07".
    [[nodiscard]] static QString caseLine(const AccountSuspension &suspension);
    // "5 mar, 09:07".
    [[nodiscard]] static QString dateTime(const QDateTime &instant);
    // "5 mar".
    [[nodiscard]] static QString date(const QDateTime &instant);
    // "Volta em 5 mar, 09:07, horário de Brasília"; empty without an end.
    [[nodiscard]] static QString endsLine(const AccountSuspension &suspension);
    // "59:05", "02:00:00", "1d 02:03:04"; negative gives "00:00".
    [[nodiscard]] static QString countdown(std::chrono::milliseconds remaining);
    [[nodiscard]] static QString appealOpen(const std::optional<QDateTime> &receivedAt);
    [[nodiscard]] static QString appealDeadline(const QDateTime &deadline);
    [[nodiscard]] static QString appealNextReview(const QDateTime &nextReview);
    [[nodiscard]] static QString appealSubject(const QString &code);
    [[nodiscard]] static QString deleteSubject(const QString &code);
    [[nodiscard]] static QString returnTitle(const AccountReturnNotice &notice);
    [[nodiscard]] static QString returnBody(const AccountReturnNotice &notice);
};

} // namespace kelvra
