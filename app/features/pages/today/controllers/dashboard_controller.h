#pragma once
// The Today page's dashboard: the snapshot header, the question of the day, the week's
// insights, the league card's two all-time boards, the coming olympiad dates and the
// recent announcements. Construction paints from the last copy (the memory layer in the
// same call, else the TTL cache) and starts a load; each panel is loaded on its own and
// shows its own failure, and the copy is written back after every full load. The header
// follows the profile and the streak as they change (a level-up reloads it).
//
// Answering the question of the day activates the streak, silences today's reminder,
// refreshes the profile and re-checks the streak achievements; a first right answer of
// the day raises the celebration flag, which the page lowers with
// consumeQodCelebration. Nothing notifies after dispose().

#include "features/pages/today/models/today_snapshot.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

class DashboardController : public QObject {
    Q_OBJECT
public:
    enum class Panel { qod, insights, league, events, notices };

    explicit DashboardController(QObject *parent = nullptr);
    ~DashboardController() override;

    [[nodiscard]] const DashboardSnapshot &snapshot() const { return m_snapshot; }
    // Loads every panel; force passes through to the services (a pull, a return).
    QCoro::Task<> load(bool force = false);
    QCoro::Task<> retry(Panel panel);
    // Judged by the server; a second answer of the day shows the first one. An answer the
    // server no longer takes as the day's (the study day turned) brings the new question.
    QCoro::Task<> answerQod(QString alternativeId);
    // The study day turned: the day's question goes and every panel is read again.
    void turnDay();

    [[nodiscard]] bool answering() const { return m_answering; }
    [[nodiscard]] std::optional<QString> qodError() const { return m_qodError; }
    [[nodiscard]] bool qodCelebrationPending() const { return m_qodCelebration; }
    void consumeQodCelebration();

    [[nodiscard]] int loadsFinished() const { return m_loadsFinished; }
    void dispose();

Q_SIGNALS:
    void changed();
    // A load ended (every panel settled).
    void loaded();

private:
    QCoro::Task<> paintFromCache();
    QCoro::Task<bool> loadQod();
    QCoro::Task<bool> loadInsights(bool force);
    QCoro::Task<bool> loadLeague(bool force);
    QCoro::Task<bool> loadEvents();
    QCoro::Task<bool> loadNotices(bool force);
    QCoro::Task<> afterFirstAnswer(std::optional<Json> streak, bool correct);
    void refreshHeader();
    // The own numbers moved: the header follows at once; the week's lines (counted by the
    // server) are read again when XP or the activity moved since they were.
    void onOwnNumbersMoved();
    QCoro::Task<> reloadInsights();
    // The league card reads its boards again when a held place is not the one it shows.
    [[nodiscard]] bool leagueBehindOwnPlaces() const;
    QCoro::Task<> reloadLeague();
    void notify();
    void save();

    DashboardSnapshot m_snapshot;
    bool m_answering = false;
    std::optional<QString> m_qodError;
    bool m_qodCelebration = false;
    bool m_disposed = false;
    bool m_loading = false;
    bool m_loadAgain = false; // a day turn during a load: the load runs once more after it
    int m_loadsFinished = 0;
    std::optional<qint64> m_insightsXp;   // the XP the week's lines were last asked with
    quint64 m_insightsActivity = 0;
    bool m_insightsReloading = false;
    bool m_insightsAgain = false;
    bool m_leagueReloading = false;
};

} // namespace kelvra
