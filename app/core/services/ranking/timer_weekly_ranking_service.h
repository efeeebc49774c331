#pragma once
// The weekly focus boards, national and per state, fetched from "get_timer_weekly_ranking"
// (30 rows) and kept in the TTL cache under keys without the user id (the cache is emptied
// on every sign-out, and a reply that lands after the account changed is not kept). An
// ordinary read is served for 15 minutes; a forced refresh of a board is refused for 30 s
// after its last fetch and then answers the copy still held, up to 6 hours old. A reply is
// stored under the board it names itself, so a state board asked without a state (the
// backend answers the student's own) is found later under that state. No operation reports
// a failure: a board that cannot be had is none.

#include "core/services/ranking/timer_weekly_ranking_data.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class TimerWeeklyRankingService {
public:
    static constexpr int kLimit = 30;

    static TimerWeeklyRankingService &instance();

    QCoro::Task<std::optional<TimerWeeklyRankingData>> getRanking(QString scope, std::optional<QString> stateCode = std::nullopt,
                                                                  bool force = false);
    // Whole seconds left of the board's refresh throttle; 0 when a forced refresh may run.
    QCoro::Task<int> secondsUntilRefresh(QString scope, std::optional<QString> stateCode = std::nullopt);
    // The signed-in student's position on the cached board (at least 1), never fetched.
    QCoro::Task<std::optional<int>> getCachedPosition(QString scope, std::optional<QString> stateCode = std::nullopt);
    // Deletes the national board and every state's; the refresh stamps stay.
    QCoro::Task<> invalidateAll();
    // Reads again each weekly focus board the student's place is held for (OwnNumbers),
    // after a saved session moved her on them.
    QCoro::Task<> rereadHeldBoards();

    // "timer_weekly_ranking_nacional_v1", "timer_weekly_ranking_estadual_SP_v1", or
    // "timer_weekly_ranking_estadual_v1" for a state board without a state.
    [[nodiscard]] static QString key(const QString &scope, const std::optional<QString> &stateCode);

private:
    TimerWeeklyRankingService() = default;
    QCoro::Task<std::optional<TimerWeeklyRankingData>> fetch(QString scope, std::optional<QString> stateCode);
};

} // namespace kelvra
