#pragma once
// The student's league summary (kept 300 s per user in the TTL cache, as received), the
// private leagues they are in, a private league's board (never cached) and the seven
// league changes. Reads never fail their caller (none or an empty list); a change that
// the backend refuses throws LeagueException with the refusal's code ("unknown" for any
// failure that is not a refusal, or a create or join reply that names no league).

#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/league_summary.h"
#include "core/models/private_league.h"
#include "core/services/ranking/ranking_data.h"

#include <QCoroTask>
#include <optional>
#include <vector>

namespace kelvra {

class LeagueService {
public:
    static LeagueService &instance();

    QCoro::Task<std::optional<LeagueSummary>> getSummary(bool force = false);
    QCoro::Task<std::vector<PrivateLeague>> myLeagues();
    // Also answers whether the list was read, so a failed read can keep what is held.
    QCoro::Task<std::optional<std::vector<PrivateLeague>>> readLeagues();
    QCoro::Task<std::optional<RankingData>> board(QString leagueId, QString period);

    QCoro::Task<PrivateLeague> create(QString name);
    QCoro::Task<PrivateLeague> join(QString code);
    QCoro::Task<Json> leave(QString leagueId);
    QCoro::Task<Json> remove(QString leagueId); // "delete_league"
    QCoro::Task<QString> rename(QString leagueId, QString name);
    QCoro::Task<QString> rotateCode(QString leagueId);
    QCoro::Task<Json> kick(QString leagueId, QString userId);

    // Deletes the signed-in user's cached summary.
    static QCoro::Task<> clearCache();
    [[nodiscard]] static QString summaryKey();

private:
    LeagueService() = default;
    QCoro::Task<Json> call(QString procedure, Json params);
    QCoro::Task<PrivateLeague> leagueChange(QString procedure, Json params, bool asMember);
};

} // namespace kelvra
