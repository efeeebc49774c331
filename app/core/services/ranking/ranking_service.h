#pragma once
// The XP boards of the league page and the Today page, fetched from "get_league_ranking"
// a page of 30 rows at a time. The first page of each board is kept in the TTL cache per
// user (5 minutes for the week, an hour for all time), a forced refresh of a board is
// refused for 30 s after its last write (answering the cached copy, up to a week old),
// and later pages are never cached.
//
// A fetched all-time national or state first page is compared with the position this
// student last had there (remembered 30 days, per state), which gives positionDelta and,
// for one national drop between two clearCache calls, the overtaken warning; the
// position also goes to the ranking achievement checks. No operation reports a failure:
// a board that cannot be had is std::nullopt.
//
// The student's own place on each national and state board read goes to OwnNumbers; when
// the profile's XP moves, the boards a place is held for are read again.

#include "core/services/ranking/ranking_data.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

struct RankingRequest {
    bool forceRefresh = false;
    int offset = 0; // rows already held; 1 or more asks for a later page
    QString period = QStringLiteral("all");
    std::optional<QString> stateCode;
    std::optional<int> tier;
};

class RankingService {
public:
    static constexpr int kPageSize = 30;

    static RankingService &instance();

    QCoro::Task<std::optional<RankingData>> getRanking(QString scope, RankingRequest request = {});
    // Whole seconds left of the refresh throttle of the board key; 0 when free.
    QCoro::Task<int> secondsUntilRefresh(QString scope, QString period, std::optional<QString> qualifier);
    QCoro::Task<std::optional<int>> getCachedNacionalPosition();
    QCoro::Task<std::optional<int>> getCachedEstadualPosition(QString stateCode);

    // Removes this user's cached boards (the remembered positions and refresh stamps stay)
    // and lowers both warning flags.
    static QCoro::Task<> clearCache();

    // The student followed or unfollowed someone: the cached first pages of the following
    // board ("amigos") go, and the generation steps on, so a board read before is stale.
    QCoro::Task<> followingChanged();
    [[nodiscard]] quint64 followingGeneration() const { return m_followingGeneration; }

    // Someone passed the student on the national board; reading it does not reset it.
    [[nodiscard]] bool overtakenWarning() const { return m_overtakenWarning; }

    // The cache key of a board's first page for the signed-in user.
    [[nodiscard]] static QString boardKey(const QString &scope, const QString &period, const std::optional<QString> &qualifier);

private:
    RankingService() = default;
    void followOwnXp();
    QCoro::Task<> rereadOwnBoards();
    QCoro::Task<> doClearCache();
    QCoro::Task<std::optional<QString>> resolveState();
    QCoro::Task<RankingData> applyMovement(QString scope, QString period, std::optional<QString> stateCode, RankingData data);

    bool m_overtakenWarning = false;
    bool m_overtakenRaised = false;
    quint64 m_followingGeneration = 0;
    std::optional<std::pair<QString, qint64>> m_ownXp; // the profile's XP last seen, per user
    bool m_rereading = false;
    bool m_rereadAgain = false;
};

} // namespace kelvra
