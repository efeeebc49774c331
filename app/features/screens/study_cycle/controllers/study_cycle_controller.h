#pragma once
// The cycle as a screen, sheet or flow reads and changes it: the service's state and study
// windows as last seen, a loading flag, a busy flag and the message of the last failed
// change, and one guarded operation per write of the cycle engine (groups, subjects,
// topics, commitments, exam events, preferences, windows, availability, the round reset,
// manual study, library install and import).
//
// Every controller mirrors the one StudyCycleService: a write made through one of them
// reaches every open controller through the service's values. Each new state is also
// handed to the study reminders (not awaited). changed() tells any change of what the
// controller shows; after dispose() nothing is told, though work under way still finishes
// against the service.
//
// The guard lets one write run at a time per controller: a write asked while another runs
// answers its fallback at once (false or none) without calling the engine and leaves
// lastError as it was. A failed write answers the fallback and leaves lastError: the
// engine's message for a refusal, the connection message for anything else. Loads run
// apart from writes; a load asked while one runs returns at once.

#include "features/screens/study_cycle/controllers/cycle_load_gate.h"
#include "features/screens/study_cycle/models/library_install_choices.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_export_file.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

template<typename T>
struct CycleWriteOutcome;
struct CycleWriteFailure;

// The optional fields of a subject save.
struct CycleSubjectOptions {
    std::optional<QString> id{}; // none creates
    std::optional<int> sessionsPerRound{};
    std::optional<int> blockMinutes{};
    bool clearBlockMinutes = false;
};

// The optional fields of a topic save.
struct CycleTopicOptions {
    std::optional<QString> note{};
    std::optional<QString> linkUrl{};
    bool clearNote = false;
    bool clearLink = false;
};

class StudyCycleController : public QObject {
    Q_OBJECT
public:

    // Listens to the service, takes the values it holds and starts an unforced load.
    explicit StudyCycleController(QObject *parent = nullptr);

    [[nodiscard]] const StudyCycleStatePtr &state() const { return m_state; }
    [[nodiscard]] const StudyWindowsPtr &windows() const { return m_windows; }
    [[nodiscard]] bool loading() const { return m_load.active(); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString> &lastError() const { return m_lastError; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // The state and the windows, read together; returns at once while a load runs.
    // A failed read reaches the caller.
    QCoro::Task<> load(bool force = false);
    QCoro::Task<> refresh();
    QCoro::Task<QList<StudyWindow>> loadWindows();

    // ---- guarded writes: true, or the new id or reply, on success; false or none otherwise ----
    QCoro::Task<bool> resetRound(QString mode); // "continue", "shrink" or "new"
    QCoro::Task<std::optional<QString>> createGroup(QString label, QString focusKind, std::optional<QString> focusOlympiadId,
                                                    QString iconName, QString colorHex, int weight,
                                                    std::optional<QDate> targetDate,
                                                    StudyGroupMode mode = StudyGroupMode::planejado);
    QCoro::Task<bool> updateGroup(QString groupId, StudyCycleService::GroupChanges changes = {});
    QCoro::Task<bool> setGroupActive(QString groupId, bool active);
    QCoro::Task<bool> setGroupStage(QString groupId, int stage);
    QCoro::Task<bool> setGroupPhaseMode(QString groupId, bool phasesOn);
    QCoro::Task<bool> deleteGroup(QString groupId);

    QCoro::Task<std::optional<QString>> saveSubject(QString groupId, QString name, std::optional<int> weight,
                                                    std::optional<int> difficulty,
                                                    CycleSubjectOptions options = {});
    QCoro::Task<bool> deleteSubject(QString subjectId);
    QCoro::Task<bool> reorderSubjects(QStringList ids);
    QCoro::Task<bool> setSubjectLock(QString subjectId, std::optional<int> weeklyMinutes);
    QCoro::Task<bool> setSubjectSecondPhase(QString subjectId, bool secondPhase);
    QCoro::Task<bool> dismissDifficultyHint(QString subjectId);

    QCoro::Task<std::optional<QString>> saveTopic(std::optional<QString> id, QString name,
                                                  std::optional<TopicPriority> priority, std::optional<TopicSize> size,
                                                  QString subjectId, CycleTopicOptions options = {});
    QCoro::Task<std::optional<Json>> bulkAddTopics(QString subjectId, QStringList names,
                                                   std::optional<TopicSize> size, std::optional<TopicPriority> priority);
    QCoro::Task<bool> deleteTopic(QString topicId);
    QCoro::Task<bool> reorderTopics(QStringList ids);
    QCoro::Task<bool> setTopicState(QString topicId, QString action);

    QCoro::Task<bool> setCommitment(QString subjectId, int weekday, int minutes, BlockIntent intent,
                                    CommitmentFrequency frequency);
    QCoro::Task<bool> deleteCommitment(QString id);
    QCoro::Task<bool> setExamEvent(QString groupId, int weekday, int minutes, CommitmentFrequency frequency);

    QCoro::Task<bool> savePreferences(StudyCycleService::PreferenceChanges changes);
    // The week's pool of minutes that the engine answers is dropped.
    QCoro::Task<bool> saveWindows(bool syncTimerGoal, QList<StudyWindow> windows);
    QCoro::Task<bool> saveAvailability(QList<StudyAvailabilityDay> days, bool syncTimerGoal);

    QCoro::Task<std::optional<StudyCreditResult>> markStudied(int minutes, QDateTime date, QString topicId);
    // The new group's id from the reply; none when the reply names none.
    QCoro::Task<std::optional<QString>> installLibraryItem(QString itemId, LibraryInstallChoices choices);
    QCoro::Task<std::optional<Json>> importGroup(bool applyRoutine, StudyCycleExportFile file);

    [[nodiscard]] std::optional<StudyBlockFit> consumeBlockFit();

    // Read from the state held; empty or false without one.
    [[nodiscard]] QList<StudyCycleGroup> groups() const;
    [[nodiscard]] QList<StudyCycleGroup> archivedGroups() const;
    [[nodiscard]] bool hasAvailability() const;

    // Stops listening; nothing is told afterwards.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void notify();
    void takeState();
    // Starts a write: false while another runs (nothing changes), else busy and told.
    [[nodiscard]] bool beginWrite();
    void endWrite(const std::optional<CycleWriteFailure> &failure);
    QCoro::Task<bool> finishWrite(QCoro::Task<> write);
    template<typename T>
    QCoro::Task<std::optional<T>> finishValue(QCoro::Task<T> write);
    QCoro::Task<std::optional<QString>> finishInstall(QCoro::Task<Json> write);
    QCoro::Task<std::optional<Json>> finishImport(QCoro::Task<std::optional<Json>> write);

    StudyCycleService &m_service;
    StudyCycleStatePtr m_state;
    StudyWindowsPtr m_windows;
    CycleLoadGate m_load;
    bool m_busy = false;
    std::optional<QString> m_lastError;
    bool m_disposed = false;
};

} // namespace kelvra
