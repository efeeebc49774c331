#pragma once
// The application's one client of the cycle engine. It holds four observable values —
// the state, the round's blocks, today's agenda and the study windows — each a shared
// immutable record (none until read), published through its own signal whenever a
// different object is set: a newly built record always notifies, the same one never.
//
// Reads serve a value while it is fresh (state and windows 5 min, blocks and today 60 s),
// otherwise one fetch per value runs at a time and every caller, forced or not, shares
// it. The state also has a copy on disk per user (StudyCycleDiskCopy) and travels with
// its fingerprint, so an unchanged cycle comes back as {"unchanged": true}. Reads never
// fail towards callers (except the library's guarded search and item reads); a failed
// read answers what is held.
//
// Every fetch carries the user and the reset generation it started under: an answer that
// comes back after a sign-out (`reset`) or for another user is dropped, neither published
// nor written to disk. The state's reply is parsed and made a record on a worker
// (StudyCycleStateReply) and the disk copy encoded on one: the interface thread receives
// the text and publishes the record.
//
// Writes (study_cycle_service_writes.cpp) go through the guarded call and then reload
// what the change can affect; a refused write reloads nothing.

#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/library_category.h"
#include "features/screens/study_cycle/models/library_install_choices.h"
#include "features/screens/study_cycle/models/library_item_detail.h"
#include "features/screens/study_cycle/models/library_page.h"
#include "features/screens/study_cycle/models/library_sort.h"
#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_export_file.h"
#include "features/screens/study_cycle/models/study_cycle_round_blocks.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/models/study_cycle_today.h"
#include "features/screens/study_cycle/models/study_window.h"
#include "features/screens/study_cycle/services/study_cycle_disk_copy.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

using StudyCycleRoundBlocksPtr = std::shared_ptr<const StudyCycleRoundBlocks>;
using StudyCycleTodayPtr = std::shared_ptr<const StudyCycleToday>;
using StudyWindowsPtr = std::shared_ptr<const QList<StudyWindow>>;

// The engine shortened the block length from `from` to `to` minutes so that blocks fit
// the windows just saved.
struct StudyBlockFit {
    int from = 0;
    int to = 0;
    friend bool operator==(const StudyBlockFit &, const StudyBlockFit &) = default;
};

// The cycle library's search: query and tag as typed, the category and order by wire name.
struct StudyCycleLibrarySearch {
    std::optional<QString> query{};
    std::optional<LibraryCategory> category{};
    std::optional<QString> tag{};
    bool verifiedOnly = false;
    LibrarySort sort = LibrarySort::popular;
    int offset = 0;
    int limit = 20;
};

class StudyCycleService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kStateFreshFor = std::chrono::minutes(5);
    static constexpr std::chrono::milliseconds kWindowsFreshFor = std::chrono::minutes(5);
    static constexpr std::chrono::milliseconds kBlocksFreshFor = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds kTodayFreshFor = std::chrono::seconds(60);

    static StudyCycleService &instance();

    [[nodiscard]] const StudyCycleStatePtr &state() const { return m_state; }
    [[nodiscard]] const StudyCycleRoundBlocksPtr &roundBlocks() const { return m_roundBlocks; }
    [[nodiscard]] const StudyCycleTodayPtr &today() const { return m_today; }
    [[nodiscard]] const StudyWindowsPtr &windows() const { return m_windows; }

    // ---- reads ----
    QCoro::Task<StudyCycleStatePtr> getState(bool force = false);
    QCoro::Task<StudyCycleRoundBlocksPtr> getWeekBlocks(bool force = false);
    QCoro::Task<StudyCycleTodayPtr> getToday(bool force = false);
    QCoro::Task<QList<StudyWindow>> getWindows(bool force = false);
    // The fresh state's top priority without a call; otherwise the engine's.
    QCoro::Task<std::optional<StudyCyclePriority>> getTopPriority();

    // Kept once read until `reset`; no rights (not kept) without a user or on failure.
    QCoro::Task<LibraryAccess> getLibraryAccess();
    // Guarded: StudyCycleException for a refusal or without a user, the error otherwise.
    QCoro::Task<LibraryPage> searchLibrary(StudyCycleLibrarySearch search = {});
    QCoro::Task<LibraryItemDetail> getLibraryItem(QString id);

    // The next values come from the engine: forgets the state, blocks and today fetch
    // times, drops the user's dashboard snapshots, then reloads the state, then blocks
    // and today together.
    QCoro::Task<> invalidate();
    // Sign-out: every value none (listeners told), fetch times and library access
    // forgotten; fetches still running are dropped when they end.
    void reset();
    // Debug: forgets the fetch times, empties the dashboard snapshots and removes the
    // signed-in user's disk copy; the values in memory stay until a read replaces them.
    QCoro::Task<> clearLocalCaches();

    // ---- writes (StudyCycleException for refusals; see the writes file) ----
    QCoro::Task<> resetRound(QString mode);

    struct NewGroup {
        QString label{};
        QString focusKind = QStringLiteral("custom");
        std::optional<QString> focusOlympiadId{};
        QString iconName = QStringLiteral("target");
        QString colorHex = QStringLiteral("#8B45A3");
        int weight = 6;
        std::optional<QDate> targetDate{};
        StudyGroupMode mode = StudyGroupMode::planejado;
    };
    QCoro::Task<QString> createGroup(NewGroup group);
    // None leaves a field as it is.
    struct GroupChanges {
        std::optional<QString> label{};
        std::optional<QString> iconName{};
        std::optional<QString> colorHex{};
        std::optional<int> weight{};
        std::optional<QDate> targetDate{};
        bool clearTargetDate = false;
        std::optional<StudyGroupMode> mode{};
    };
    QCoro::Task<> updateGroup(QString groupId, GroupChanges changes);
    QCoro::Task<> setGroupActive(QString groupId, bool active);
    QCoro::Task<> setGroupStage(QString groupId, int stage);
    QCoro::Task<> setGroupPhaseMode(QString groupId, bool phasesOn);
    QCoro::Task<> deleteGroup(QString groupId);

    struct SubjectFields {
        QString groupId{};
        QString name{};
        std::optional<QString> id{}; // none creates
        std::optional<int> weight{};
        std::optional<int> difficulty{};
        std::optional<int> sessionsPerRound{};
        std::optional<int> blockMinutes{};
        bool clearBlockMinutes = false;
    };
    QCoro::Task<QString> upsertSubject(SubjectFields subject);
    QCoro::Task<> deleteSubject(QString id);
    QCoro::Task<> setSubjectLock(QString subjectId, std::optional<int> weeklyMinutes);
    QCoro::Task<> setSubjectSecondPhase(QString subjectId, bool secondPhase);
    QCoro::Task<> dismissDifficultyHint(QString subjectId);

    struct TopicFields {
        QString subjectId{};
        QString name{};
        std::optional<QString> id{}; // none creates
        std::optional<TopicSize> size{};
        std::optional<TopicPriority> priority{};
        std::optional<QString> note{};
        std::optional<QString> linkUrl{};
        bool clearNote = false;
        bool clearLink = false;
    };
    QCoro::Task<QString> upsertTopic(TopicFields topic);
    // Names trimmed, blanks dropped; with none left, {"added": 0} without a call.
    QCoro::Task<Json> bulkAddTopics(QString subjectId, QStringList names, std::optional<TopicSize> size = std::nullopt,
                                    std::optional<TopicPriority> priority = std::nullopt);
    QCoro::Task<> deleteTopic(QString id);
    QCoro::Task<> setTopicState(QString topicId, QString action);
    // kind "subject" or "topic"; an empty list calls nothing.
    QCoro::Task<> reorder(QStringList ids, QString kind);

    QCoro::Task<> setCommitment(QString subjectId, int weekday, int minutes, BlockIntent intent,
                                CommitmentFrequency frequency);
    QCoro::Task<> deleteCommitment(QString id);
    QCoro::Task<> setExamEvent(QString groupId, int weekday, int minutes, CommitmentFrequency frequency);

    // None leaves a preference as it is.
    struct PreferenceChanges {
        std::optional<int> blockMinutes{};
        std::optional<int> breakMinutes{};
        std::optional<bool> flexibleSchedule{};
        std::optional<bool> reminderEnabled{};
        std::optional<int> reminderHour{};
        std::optional<QString> reminderMode{};
        std::optional<int> reviewMinutes{};
        std::optional<int> sessionGroupBlocks{};
        std::optional<bool> syncTimerGoal{};
    };
    QCoro::Task<> setPreferences(PreferenceChanges changes);
    // Both answer the week's pool of minutes.
    QCoro::Task<int> setWindows(QList<StudyWindow> windows, bool syncTimerGoal);
    QCoro::Task<int> setAvailability(QList<StudyAvailabilityDay> days, bool syncTimerGoal);
    // The block fit of the last windows or availability save, handed out once.
    [[nodiscard]] std::optional<StudyBlockFit> consumeBlockFit() { return std::exchange(m_blockFit, std::nullopt); }
    QCoro::Task<> setTodayMinutes(std::optional<int> minutes);

    QCoro::Task<StudyCreditResult> completeBlock(QString blockId);
    QCoro::Task<> undoComplete(QString blockId);
    QCoro::Task<Json> skipBlock(QString blockId);
    QCoro::Task<Json> unskipBlock(QString blockId);
    QCoro::Task<> setBlockStatus(QString blockId);
    QCoro::Task<> setBlock(QString blockId, std::optional<BlockIntent> intent, std::optional<QString> note,
                           std::optional<int> plannedMinutes, bool clearNote);
    QCoro::Task<> splitBlock(QString blockId);
    QCoro::Task<QString> addBlock(QString topicId, BlockIntent intent, int minutes);
    QCoro::Task<StudyCreditResult> markTopicStudied(QString topicId, int minutes, QDateTime studiedAt);
    // mastery "yes", "partial" or "no".
    QCoro::Task<StudyCheckinResult> submitCheckin(QString blockId, QString mastery);
    QCoro::Task<> dismissCheckin();

    QCoro::Task<Json> installLibraryItem(QString itemId, LibraryInstallChoices choices);
    QCoro::Task<std::optional<Json>> importGroup(bool applyRoutine, StudyCycleExportFile file);
    struct LibrarySubmission {
        LibraryCategory category = LibraryCategory::outros;
        QString description{};
        StudyCycleExportFile file{};
        bool includeRoutine = false;
        std::optional<QString> sourceGroupId{};
        QStringList tags{};
        QString title{};
    };
    QCoro::Task<Json> submitLibraryItem(LibrarySubmission submission);
    QCoro::Task<> setLibraryItemStatus(QString itemId);

Q_SIGNALS:
    void stateChanged();
    void roundBlocksChanged();
    void todayChanged();
    void windowsChanged();

private:
    StudyCycleService() = default;

    // Who a fetch belongs to: the user signed in and the reset generation when it began.
    struct Ticket {
        QString uid{};
        quint64 generation = 0;
    };
    [[nodiscard]] Ticket ticket() const;
    [[nodiscard]] bool isCurrent(const Ticket &ticket) const;
    [[nodiscard]] QString flightKey(const char *value, const Ticket &ticket) const;

    QCoro::Task<StudyCycleStatePtr> fetchState(Ticket ticket, bool force);
    QCoro::Task<StudyCycleStatePtr> fetchRemoteState(Ticket ticket);
    QCoro::Task<> writeDiskCopy(Ticket ticket, StudyCycleStatePtr state);
    // Where a fetched record goes: the round blocks or today's agenda.
    template<typename Record>
    struct RecordSlot {
        const char *procedure;
        const char *operation; // in the diagnostic line
        QDateTime StudyCycleService::*fetchedAt;
        std::shared_ptr<const Record> StudyCycleService::*value;
        void (StudyCycleService::*publish)(std::shared_ptr<const Record>);
    };
    template<typename Record>
    QCoro::Task<std::shared_ptr<const Record>> fetchRecord(Ticket ticket, RecordSlot<Record> slot);
    QCoro::Task<QList<StudyWindow>> fetchWindows(Ticket ticket);

    void setState(StudyCycleStatePtr state);
    void setRoundBlocks(StudyCycleRoundBlocksPtr blocks);
    void setToday(StudyCycleTodayPtr today);
    void setWindowsValue(StudyWindowsPtr windows);

    // What a write reloads afterwards, awaited in this order.
    enum class Refresh { nothing, state, stateThenBlocks, blocks };
    // The coroutines behind the public writes, which build their parameters outside any
    // coroutine frame (GCC 12 mishandles braced and conditional JSON temporaries in one).
    QCoro::Task<Json> writeThen(QString procedure, Json params, Refresh refresh);
    QCoro::Task<> writeOnly(QString procedure, Json params, Refresh refresh);
    QCoro::Task<Json> writeForObject(QString procedure, Json params, Refresh refresh);
    QCoro::Task<QString> writeForId(QString procedure, Json params, Refresh refresh);
    QCoro::Task<> writeThenStateInBackground(QString procedure, Json params);
    QCoro::Task<> examEventWrites(Json minutes, Json event);
    QCoro::Task<int> scheduleWrite(QString procedure, Json params, std::optional<QList<StudyWindow>> windows, bool syncTimerGoal);
    QCoro::Task<StudyCreditResult> creditWrite(QString procedure, Json params, bool blocksFirst);
    QCoro::Task<StudyCheckinResult> checkinWrite(Json params);
    QCoro::Task<Json> installWrite(Json params, bool applyRoutine);
    QCoro::Task<std::optional<Json>> importWrite(Json params, bool applyRoutine);
    QCoro::Task<> refreshAfterNewGroup(bool routineApplied);
    QCoro::Task<LibraryPage> searchLibraryWith(Json params);
    QCoro::Task<LibraryItemDetail> libraryItemWith(Json params);
    QCoro::Task<> refresh(Refresh refresh);
    QCoro::Task<> refreshAfterWrite();
    QCoro::Task<> refreshBlocks();
    void refreshStateInBackground();
    void noteBlockFit(const Json &reply);

    StudyCycleStatePtr m_state;
    StudyCycleRoundBlocksPtr m_roundBlocks;
    StudyCycleTodayPtr m_today;
    StudyWindowsPtr m_windows;
    QDateTime m_stateFetchedAt;
    QDateTime m_blocksFetchedAt;
    QDateTime m_todayFetchedAt;
    QDateTime m_windowsFetchedAt;
    SingleFlight<StudyCycleStatePtr> m_stateFlight;
    SingleFlight<StudyCycleRoundBlocksPtr> m_blocksFlight;
    SingleFlight<StudyCycleTodayPtr> m_todayFlight;
    SingleFlight<QList<StudyWindow>> m_windowsFlight;
    std::optional<LibraryAccess> m_libraryAccess{};
    std::optional<StudyBlockFit> m_blockFit{};
    quint64 m_generation = 0;
};

} // namespace kelvra
