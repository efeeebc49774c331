#pragma once
// A private league as its member sees it: name, the member's role, how full it is, the
// invite code (sent to the owner only) and the member's place on its weekly board.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct PrivateLeague {
    QString id;
    QString name;
    QString role = QStringLiteral("member"); // "owner" or "member"
    int memberCount = 0;
    int maxMembers = 0;
    std::optional<QString> code;
    std::optional<int> weekPosition;

    // Throws RankingParseError for a non-object or a value of the wrong type (the
    // optional "week_xp" and "ranked_members" must be numbers too).
    [[nodiscard]] static PrivateLeague fromJson(const Json &json);

    [[nodiscard]] bool isOwner() const { return role == QLatin1String("owner"); }
    // ABCD1234 gives ABCD-1234; a code of another length is shown as it is.
    [[nodiscard]] std::optional<QString> codeLabel() const;
};

} // namespace kelvra
