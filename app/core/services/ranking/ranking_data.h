#pragma once
// One page, or several merged pages, of an XP board: its rows, the viewer's own row
// (on the page or not), what the board is (scope, period, state, tier), how many are
// ranked on it, and when the ranking week ends. A private league's board also carries
// its league. positionDelta is never read from a reply: the ranking service sets it
// after a fetch. The cached form (toJson) leaves out league and positionDelta.

#include "core/models/private_league.h"
#include "core/services/ranking/ranking_entry.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kelvra {

struct RankingData {
    std::vector<RankingEntry> entries;
    std::optional<RankingEntry> currentUser;
    QString scope = QStringLiteral("nacional");
    QString period = QStringLiteral("all");
    std::optional<QString> stateCode;
    std::optional<int> tier;
    int participants = 0;
    bool viewerHidden = false;
    std::optional<QDateTime> weekEndsAt;
    std::optional<PrivateLeague> league;
    std::optional<qint64> xpNextPosition;
    std::optional<QString> aheadUsername;
    std::optional<int> positionDelta;

    // Throws RankingParseError for a non-object reply, a row that is not an object or
    // a value of the wrong type.
    [[nodiscard]] static RankingData fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    // currentUser, else the first row marked as the viewer's.
    [[nodiscard]] std::optional<RankingEntry> me() const;
    [[nodiscard]] bool isEmpty() const { return entries.empty(); }
    [[nodiscard]] bool currentUserInEntries() const;
    // A copy with the given fields replaced; std::nullopt keeps a field. (It copies each
    // field by name: a new field is copied there too.)
    [[nodiscard]] RankingData copyWith(std::optional<std::vector<RankingEntry>> newEntries = std::nullopt,
                                       std::optional<int> newPositionDelta = std::nullopt) const;
};

} // namespace kelvra
