#pragma once
// The state behind the simulations hub: the student's ongoing and finished simulations,
// the invitations waiting for them, this week's challenges and their own statistics.
// Emits changed() after every change; after dispose() nothing is emitted, though loads
// under way still finish and write their fields.
//
// A load paints at once from the list memory when both groups are still there ("quiet":
// the reload then replaces them without a spinner, and a failure keeps them without an
// error), then runs four loads side by side, each filling its part as it arrives. When
// someone else drops the list memory (an exam started, left or handed in, a results screen,
// a deletion), the lists and statistics are read again quietly, once per turn. This
// week's challenges are kept for the whole run in a memo every hub shares and asked again
// at most once a minute; the memo belongs to the signed-in student and goes at sign-out.

#include "features/screens/simulations/models/create_room_data.h"
#include "features/screens/simulations/models/room_invite.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/models/simulation_result.h"
#include "features/screens/simulations/models/weekly_challenges.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

struct IndividualStats;

class SimulationsHomeController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 20;
    static constexpr std::chrono::seconds kWeeklyFreshFor{60};
    static constexpr std::chrono::seconds kResumeReloadAfter{30};
    static constexpr char kListError[] = "Não deu para carregar seus simulados.";

    // The student's statistics, asked with force set or not; null on any failure.
    using StatsSource = std::function<QCoro::Task<std::shared_ptr<const IndividualStats>>(bool force)>;

    struct Options {
        // The time the memo's minute and the resume's 30 s are measured on; the system's
        // when null.
        TimerSource *timers = nullptr;
        // Where the statistics come from; without one the hub shows none (the default
        // constructor takes them from the history service).
        StatsSource stats;
    };

    // Both start the first load at once.
    explicit SimulationsHomeController(QObject *parent = nullptr);
    explicit SimulationsHomeController(Options options, QObject *parent = nullptr);
    ~SimulationsHomeController() override;

    // State.
    [[nodiscard]] const QList<SimulationListItem> &ongoing() const { return m_ongoing; }
    [[nodiscard]] const QList<SimulationListItem> &finished() const { return m_finished; }
    [[nodiscard]] qint64 finishedTotal() const { return m_finishedTotal; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::shared_ptr<const IndividualStats> &stats() const { return m_stats; }
    [[nodiscard]] const std::optional<WeeklyChallenges> &weekly() const { return m_weekly; }
    [[nodiscard]] const QList<RoomInvite> &invites() const { return m_invites; }
    [[nodiscard]] const std::optional<QString> &startingWeeklyTrack() const { return m_startingWeeklyTrack; }

    // Derived values.
    [[nodiscard]] bool isEmpty() const { return m_ongoing.isEmpty() && m_finished.isEmpty(); }
    [[nodiscard]] bool hasMoreFinished() const { return m_finished.size() < m_finishedTotal; }

    // Finishes when every part of the load has. force empties the list memory first and
    // asks the statistics and the weekly challenges whatever their age.
    QCoro::Task<> load(bool force = false);
    // The next page of finished items, appended; nothing while one is loading or when
    // every item is here.
    QCoro::Task<> loadMoreFinished();
    // After a deletion the caller has already made: the item leaves the list and the
    // statistics are asked again.
    void removeFinished(const SimulationListItem &item);
    // Gone from the list at once, whatever the server answers.
    void dismissInvite(const RoomInvite &invite);
    // track: "enem" or "olympiad". On success the next load asks the challenges again and
    // the list memory is emptied; the caller opens the room or shows the code's message.
    QCoro::Task<SimulationResult<CreateRoomData>> startWeekly(QString track);
    // The application came back to the front: a load, unless one began under 30 s ago.
    void onResumed();
    void dispose();

    // The memo every hub starts from, and its forgetting (the sign-out wipe).
    [[nodiscard]] static std::optional<WeeklyChallenges> weeklyMemo();
    static void clearWeeklyMemo();

Q_SIGNALS:
    void changed();

private:
    void notify();
    QCoro::Task<> loadLists(bool quiet);
    QCoro::Task<> loadStats(bool force);
    QCoro::Task<> loadWeekly(bool force);
    QCoro::Task<> loadInvites();
    void onPagesDropped();

    TimerSource *m_timers;
    StatsSource m_statsSource;
    bool m_disposed = false;
    bool m_droppingOwnPages = false;
    bool m_reloadQueued = false;
    quint64 m_drops = 0;            // drops told by the list memory
    quint64 m_statsAskedAtDrop = 0; // m_drops when the statistics were last asked
    std::optional<qint64> m_lastLoadAtMs;

    QList<SimulationListItem> m_ongoing;
    QList<SimulationListItem> m_finished;
    // Counts each time the finished list is put in place whole (memory, a reload, a removal):
    // a page asked of the list before holds the wrong offset for it.
    quint64 m_finishedListing = 0;
    qint64 m_finishedTotal = 0;
    bool m_loading = true;
    bool m_loadingMore = false;
    std::optional<QString> m_error;
    std::shared_ptr<const IndividualStats> m_stats;
    std::optional<WeeklyChallenges> m_weekly;
    QList<RoomInvite> m_invites;
    std::optional<QString> m_startingWeeklyTrack;
};

} // namespace kelvra
