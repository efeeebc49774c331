#pragma once
// The age bracket from the backend ("fn_get_age_unlocks") and the features it newly
// unlocked, kept until the unlock dialog takes them; the student's birth-date details
// and changes, with their texts.

#include "core/user/age/age_bracket.h"
#include "core/user/age/birth_date_info.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace kelvra {

class AgeService {
public:
    static AgeService &instance();
    // Never raises: on failure the current bracket, unchanged.
    QCoro::Task<AgeBracket> syncOnStartup();
    // Whether the signed-in account's bracket came from the backend in this run (false
    // after a start without it).
    [[nodiscard]] bool syncedForCurrentUser() const;
    [[nodiscard]] std::optional<QStringList> consumePendingUnlocks();

    // Never raises: nullopt on any failure.
    QCoro::Task<std::optional<BirthDateInfo>> getBirthDateInfo();
    // Never raises: the "error" result on any failure.
    QCoro::Task<BirthDateChangeResult> updateBirthDate(int month, int year);

    [[nodiscard]] static QString birthDateErrorMessage(const std::optional<QString> &errorCode,
                                                       std::optional<int> daysRemaining);
    // The dialog for the first of "public_name" and "ai_chat" in the list; nullopt without either.
    [[nodiscard]] static std::optional<UnlockCopy> unlockCopy(const QStringList &keys);

private:
    std::optional<QStringList> m_pendingUnlocks;
    QString m_syncedFor; // the account whose bracket the backend last answered
};

} // namespace kelvra
