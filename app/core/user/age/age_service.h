#pragma once
// The age bracket from the backend ("fn_get_age_unlocks") and the features it newly
// unlocked, kept until the unlock dialog takes them.

#include "core/user/age/age_bracket.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace kelvra {

class AgeService {
public:
    static AgeService &instance();
    // Never raises: on failure the current bracket, unchanged.
    QCoro::Task<AgeBracket> syncOnStartup();
    [[nodiscard]] std::optional<QStringList> consumePendingUnlocks();

private:
    std::optional<QStringList> m_pendingUnlocks;
};

} // namespace kelvra
