#pragma once
// What the league tab shows and when it loads: the scope, period, state, tier and
// private league the student is looking at, the boards already loaded for each such
// choice (keyed "scope|period|qualifier"), the league summary and the private leagues.
// A held board stays on screen while it reloads; a board loaded less than 120 s ago is
// reused; the tab coming back reloads only when nothing loaded in the last 60 s.
// Everything the layouts need is one immutable LigaSnapshot, read after changed().
//
// The controller notifies after every change and never once disposed; loads still
// running then complete silently. League changes throw LeagueException before changing
// anything.

#include "features/pages/liga/league_summary.h"
#include "core/models/private_league.h"
#include "core/services/ranking/ranking_data.h"

#include <QCoroTask>
#include <chrono>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <optional>
#include <vector>

namespace kelvra {

enum class LigaScope { nacional, estadual, liga, amigos, privada };
enum class LigaPeriod { week, all };

[[nodiscard]] QString ligaScopeName(LigaScope scope);
// The held rows followed by the page's rows whose user is not held yet, in page order (the
// held rows are taken over, not copied, when the caller moves them in).
[[nodiscard]] std::vector<RankingEntry> ligaMergePage(std::vector<RankingEntry> held, const std::vector<RankingEntry> &page);
// A copy of a held board taken before its next page is asked for, with room for that page,
// so that merging the page appends in place.
[[nodiscard]] RankingData ligaHeldForMore(const RankingData &board);
[[nodiscard]] QString ligaPeriodName(LigaPeriod period);

struct LigaSnapshot {
    LigaPeriod period = LigaPeriod::week;
    LigaScope scope = LigaScope::nacional;
    std::optional<QString> myState;
    std::optional<QString> stateCode;
    std::optional<int> tier;
    std::optional<PrivateLeague> league;
    std::vector<PrivateLeague> leagues;
    std::optional<RankingData> board;
    bool loading = false;
    bool loadingMore = false;
    bool failed = false;
    std::optional<LeagueSummary> summary;
};

class LigaController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kBoardFreshFor{120};
    static constexpr std::chrono::seconds kRevalidateAfter{60};

    // Starts the first full load (summary, leagues and the current board).
    explicit LigaController(QObject *parent = nullptr);

    [[nodiscard]] LigaSnapshot snapshot() const;
    [[nodiscard]] QString currentKey() const;

    void setScope(LigaScope scope);
    void setPeriod(LigaPeriod period);
    void setTier(int tier);
    void setStateCode(const QString &code);
    void selectLeague(const QString &id);

    QCoro::Task<> revalidate();
    // The seconds still to wait when the ranking board's refresh throttle runs, else 0
    // after a forced reload.
    QCoro::Task<int> refresh();
    QCoro::Task<> loadMore();

    // The refusal code creating or joining a league would meet now ("not_allowed" for an
    // account whose rankings are locked, "rankings_off" for one hidden from them), so the
    // page says it before any form; none when leagues are open to the student.
    QCoro::Task<std::optional<QString>> leagueActionRefusal();
    QCoro::Task<PrivateLeague> createLeague(QString name);
    QCoro::Task<PrivateLeague> joinLeague(QString code);
    QCoro::Task<> renameLeague(QString leagueId, QString name);
    QCoro::Task<> rotateLeagueCode(QString leagueId);
    QCoro::Task<> kickMember(QString leagueId, QString userId);
    QCoro::Task<> leaveLeague(QString leagueId);
    QCoro::Task<> deleteLeague(QString leagueId);

    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

private:
    struct BoardChoice {
        LigaScope scope;
        LigaPeriod period;
        std::optional<QString> stateCode;
        std::optional<int> tier;
        std::optional<QString> leagueId;
    };

    [[nodiscard]] static std::optional<QString> profileState();
    // The held places (OwnNumbers) moved: a national or state board that shows another place
    // is read again (the one on screen now, the others when next shown), and the summary's
    // places take the held ones.
    void followPlaces();
    [[nodiscard]] BoardChoice choice() const;
    [[nodiscard]] static QString keyOf(const BoardChoice &c);
    void notify();
    void ensureBoard(bool force = false);
    [[nodiscard]] bool followingMoved(const QString &key) const;
    QCoro::Task<> loadBoard(QString key, bool force);
    QCoro::Task<> loadSummary(bool force);
    QCoro::Task<> loadLeagues();
    QCoro::Task<> loadAll(bool force);
    QCoro::Task<> afterLeagueChange(std::optional<QString> forget, std::optional<QString> select);

    LigaPeriod m_period = LigaPeriod::week;
    LigaScope m_scope = LigaScope::nacional;
    std::optional<QString> m_stateCode;
    std::optional<int> m_tier;
    std::optional<QString> m_selectedLeagueId;
    std::optional<LeagueSummary> m_summary;
    std::vector<PrivateLeague> m_leagues;
    QHash<QString, RankingData> m_boards;
    QSet<QString> m_loading;
    QSet<QString> m_loadingMore;
    QSet<QString> m_failed;
    QHash<QString, QDateTime> m_loadTimes;
    // The following generation each held "Seguindo" board was read in.
    QHash<QString, quint64> m_followingSeen;
    std::optional<QDateTime> m_lastLoad;
    bool m_disposed = false;
};

} // namespace kelvra
