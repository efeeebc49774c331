/*
 * Keeps the cycle state and the study windows as last taken from the service, and passes changes
 * to it one write at a time. A write method asks beginWrite, then gives the service's task to
 * finishWrite, or to finishValue when the reply carries something for the caller; finishInstall
 * and finishImport reshape such a reply. These paths end in endWrite, which lowers the busy flag
 * and keeps a failure's message. Replies do not alter the held values, which follow the service's
 * signals. A changed state is also passed on to the reminders.
 */
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"

#include "features/screens/study_cycle/controllers/cycle_write_guard.h"
#include "features/screens/study_cycle/services/study_cycle_notification_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

StudyCycleController::StudyCycleController(QObject *parent) : QObject(parent), m_service(StudyCycleService::instance())
{
    // The held state is replaced first, because both the copy for the reminders and the listeners
    // of changed() must see the new one.
    connect(&m_service, &StudyCycleService::stateChanged, this, [this] {
        takeState();
        // A named copy for the reminders, which keep to the state they were given.
        std::optional<StudyCycleState> copy;
        if (m_state)
            copy = *m_state;
        // Called even without a state, then with none. It is not awaited, so listeners are told
        // without waiting for the reminders to finish.
        fireAndForget(StudyCycleNotificationService::instance().sync(std::move(copy)), "study reminders");
        notify();
    });
    connect(&m_service, &StudyCycleService::windowsChanged, this, [this] {
        m_windows = m_service.windows();
        notify();
    });
    // Values the service already holds are taken at once. This path does not touch the reminders;
    // only a stateChanged signal does.
    takeState();
    m_windows = m_service.windows();
    fireAndForget(load(false), "study cycle load");
}

void StudyCycleController::takeState()
{
    m_state = m_service.state();
}

void StudyCycleController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void StudyCycleController::dispose()
{
    m_disposed = true;
    // The held state and windows stop following the service here, and this controller no longer
    // passes the state on to the reminders.
    disconnect(&m_service, nullptr, this, nullptr);
}

// ---- loads ----

QCoro::Task<> StudyCycleController::load(bool force)
{
    std::function<void()> tell = [this] { notify(); };
    // The reads start only when this callable runs, and the gate does not call it while a load is
    // in flight. Their values are dropped because stateChanged and windowsChanged deliver them.
    CycleLoadGate::Reads reads = [this, force] {
        return std::pair{cycleDropValue(m_service.getState(force)), cycleDropValue(m_service.getWindows(force))};
    };
    return m_load.run(this, std::move(tell), std::move(reads));
}

QCoro::Task<> StudyCycleController::refresh()
{
    // Forcing does not get past the gate: during a load already in flight, forced or not, this
    // ends without reading anything.
    return load(true);
}

QCoro::Task<QList<StudyWindow>> StudyCycleController::loadWindows()
{
    // Goes around the gate: it may run beside a load, does not raise the loading flag, and lets a
    // failure reach the caller.
    return m_service.getWindows(false);
}

// ---- the guard ----

bool StudyCycleController::beginWrite()
{
    // No suspension lies between this test and the raised flag, so two writes cannot both pass it.
    if (m_busy)
        return false;
    m_busy = true;
    m_lastError.reset();
    notify();
    return true;
}

// Success leaves no error, as beginWrite cleared it. Of a failure only the message is kept; the
// engine's code is dropped here. The flag and the message are settled before listeners are told.
void StudyCycleController::endWrite(const std::optional<CycleWriteFailure> &failure)
{
    m_busy = false;
    if (failure)
        m_lastError = failure->message;
    notify();
}

QCoro::Task<bool> StudyCycleController::finishWrite(QCoro::Task<> write)
{
    // The controller may be destroyed during the write. The pointer then turns null and endWrite
    // is skipped, yet the caller still learns how the write ended.
    QPointer<StudyCycleController> self(this);
    const CycleWriteOutcome<bool> outcome = co_await cycleRunVoidWrite(std::move(write));
    if (self)
        endWrite(outcome.failure);
    co_return outcome.value.value_or(false);
}

// The value goes to the caller and is not stored here; none means the write failed. As the
// template is defined in this source file, it serves the calls made here; a call from another file
// would need an instantiation for its type.
template<typename T>
QCoro::Task<std::optional<T>> StudyCycleController::finishValue(QCoro::Task<T> write)
{
    QPointer<StudyCycleController> self(this);
    CycleWriteOutcome<T> outcome = co_await cycleRunWrite(std::move(write));
    if (self)
        endWrite(outcome.failure);
    std::optional<T> value = std::move(outcome.value);
    co_return value;
}

// Busy has already fallen when the reply is read here. No member is used after the wait, so this
// coroutine needs no liveness check of its own.
QCoro::Task<std::optional<QString>> StudyCycleController::finishInstall(QCoro::Task<Json> write)
{
    const std::optional<Json> reply = co_await finishValue(std::move(write));
    std::optional<QString> groupId;
    // A reply that is not an object, or has no text under group_id, answers none though the
    // install succeeded; no error is recorded then, which tells it from a failure.
    if (reply && reply->is_object()) {
        const auto it = reply->find("group_id");
        if (it != reply->end() && it->is_string())
            groupId = it->get<QString>();
    }
    co_return groupId;
}

QCoro::Task<std::optional<Json>> StudyCycleController::finishImport(QCoro::Task<std::optional<Json>> write)
{
    // Two layers: the outer is none when the write failed, the inner when the service answered
    // without a value. Both reach the caller as none.
    const std::optional<std::optional<Json>> reply = co_await finishValue(std::move(write));
    std::optional<Json> object;
    if (reply && *reply)
        object = **reply;
    co_return object;
}

// ---- writes ----

QCoro::Task<bool> StudyCycleController::resetRound(QString mode)
{
    // The guard comes before the service call here and in the writes below: QCoro starts a task as
    // it is created, so building it first would send a write that is then refused.
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.resetRound(std::move(mode)));
}

QCoro::Task<std::optional<QString>> StudyCycleController::createGroup(QString label, QString focusKind,
                                                                      std::optional<QString> focusOlympiadId,
                                                                      QString iconName, QString colorHex, int weight,
                                                                      std::optional<QDate> targetDate, StudyGroupMode mode)
{
    // Refused and failed creations both answer none; a refusal records no error of its own.
    if (!beginWrite())
        return cycleAnswerNow(std::optional<QString>());
    // Designated initializers must follow the order in which the service's struct declares its
    // fields, so a field added here has to keep to it.
    StudyCycleService::NewGroup group{.label = std::move(label),
                                      .focusKind = std::move(focusKind),
                                      .focusOlympiadId = std::move(focusOlympiadId),
                                      .iconName = std::move(iconName),
                                      .colorHex = std::move(colorHex),
                                      .weight = weight,
                                      .targetDate = targetDate,
                                      .mode = mode};
    return finishValue(m_service.createGroup(std::move(group)));
}

QCoro::Task<bool> StudyCycleController::updateGroup(QString groupId, StudyCycleService::GroupChanges changes)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.updateGroup(std::move(groupId), std::move(changes)));
}

QCoro::Task<bool> StudyCycleController::setGroupActive(QString groupId, bool active)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setGroupActive(std::move(groupId), active));
}

QCoro::Task<bool> StudyCycleController::setGroupStage(QString groupId, int stage)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setGroupStage(std::move(groupId), stage));
}

QCoro::Task<bool> StudyCycleController::setGroupPhaseMode(QString groupId, bool phasesOn)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setGroupPhaseMode(std::move(groupId), phasesOn));
}

QCoro::Task<bool> StudyCycleController::deleteGroup(QString groupId)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.deleteGroup(std::move(groupId)));
}

QCoro::Task<std::optional<QString>> StudyCycleController::saveSubject(QString groupId, QString name,
                                                                      std::optional<int> weight, std::optional<int> difficulty,
                                                                      CycleSubjectOptions options)
{
    if (!beginWrite())
        return cycleAnswerNow(std::optional<QString>());
    // Naming the fields keeps weight and difficulty apart, two optional ints that the compiler
    // would accept in either order.
    StudyCycleService::SubjectFields subject{.groupId = std::move(groupId),
                                             .name = std::move(name),
                                             .id = std::move(options.id),
                                             .weight = weight,
                                             .difficulty = difficulty,
                                             .sessionsPerRound = options.sessionsPerRound,
                                             .blockMinutes = options.blockMinutes,
                                             .clearBlockMinutes = options.clearBlockMinutes};
    return finishValue(m_service.upsertSubject(std::move(subject)));
}

QCoro::Task<bool> StudyCycleController::deleteSubject(QString subjectId)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.deleteSubject(std::move(subjectId)));
}

QCoro::Task<bool> StudyCycleController::reorderSubjects(QStringList ids)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    // Subjects and topics share one service call, told apart by this word; reorderTopics passes
    // "topic".
    return finishWrite(m_service.reorder(std::move(ids), QStringLiteral("subject")));
}

QCoro::Task<bool> StudyCycleController::setSubjectLock(QString subjectId, std::optional<int> weeklyMinutes)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setSubjectLock(std::move(subjectId), weeklyMinutes));
}

QCoro::Task<bool> StudyCycleController::setSubjectSecondPhase(QString subjectId, bool secondPhase)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setSubjectSecondPhase(std::move(subjectId), secondPhase));
}

QCoro::Task<bool> StudyCycleController::dismissDifficultyHint(QString subjectId)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.dismissDifficultyHint(std::move(subjectId)));
}

QCoro::Task<std::optional<QString>> StudyCycleController::saveTopic(std::optional<QString> id, QString name,
                                                                    std::optional<TopicPriority> priority,
                                                                    std::optional<TopicSize> size, QString subjectId,
                                                                    CycleTopicOptions options)
{
    if (!beginWrite())
        return cycleAnswerNow(std::optional<QString>());
    // An absent id is passed on as it is; this controller does not itself tell a new topic from an
    // existing one.
    StudyCycleService::TopicFields topic{.subjectId = std::move(subjectId),
                                         .name = std::move(name),
                                         .id = std::move(id),
                                         .size = size,
                                         .priority = priority,
                                         .note = std::move(options.note),
                                         .linkUrl = std::move(options.linkUrl),
                                         .clearNote = options.clearNote,
                                         .clearLink = options.clearLink};
    return finishValue(m_service.upsertTopic(std::move(topic)));
}

QCoro::Task<std::optional<Json>> StudyCycleController::bulkAddTopics(QString subjectId, QStringList names,
                                                                     std::optional<TopicSize> size,
                                                                     std::optional<TopicPriority> priority)
{
    if (!beginWrite())
        return cycleAnswerNow(std::optional<Json>());
    // The whole list is one write, so busy rises and falls once however many names it holds.
    return finishValue(m_service.bulkAddTopics(std::move(subjectId), std::move(names), size, priority));
}

QCoro::Task<bool> StudyCycleController::deleteTopic(QString topicId)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.deleteTopic(std::move(topicId)));
}

QCoro::Task<bool> StudyCycleController::reorderTopics(QStringList ids)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.reorder(std::move(ids), QStringLiteral("topic")));
}

QCoro::Task<bool> StudyCycleController::setTopicState(QString topicId, QString action)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setTopicState(std::move(topicId), std::move(action)));
}

QCoro::Task<bool> StudyCycleController::setCommitment(QString subjectId, int weekday, int minutes, BlockIntent intent,
                                                      CommitmentFrequency frequency)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setCommitment(std::move(subjectId), weekday, minutes, intent, frequency));
}

QCoro::Task<bool> StudyCycleController::deleteCommitment(QString id)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.deleteCommitment(std::move(id)));
}

QCoro::Task<bool> StudyCycleController::setExamEvent(QString groupId, int weekday, int minutes,
                                                     CommitmentFrequency frequency)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setExamEvent(std::move(groupId), weekday, minutes, frequency));
}

QCoro::Task<bool> StudyCycleController::savePreferences(StudyCycleService::PreferenceChanges changes)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(m_service.setPreferences(std::move(changes)));
}

QCoro::Task<bool> StudyCycleController::saveWindows(bool syncTimerGoal, QList<StudyWindow> windows)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    // The windows the service answers are dropped; m_windows changes on windowsChanged. The
    // argument order is the reverse of this method's.
    return finishWrite(cycleDropValue(m_service.setWindows(std::move(windows), syncTimerGoal)));
}

QCoro::Task<bool> StudyCycleController::saveAvailability(QList<StudyAvailabilityDay> days, bool syncTimerGoal)
{
    if (!beginWrite())
        return cycleAnswerNow(false);
    return finishWrite(cycleDropValue(m_service.setAvailability(std::move(days), syncTimerGoal)));
}

QCoro::Task<std::optional<StudyCreditResult>> StudyCycleController::markStudied(int minutes, QDateTime date,
                                                                                QString topicId)
{
    if (!beginWrite())
        return cycleAnswerNow(std::optional<StudyCreditResult>());
    // The credit is only handed back; StudyBlockController, in contrast, keeps that of its own
    // completions.
    return finishValue(m_service.markTopicStudied(std::move(topicId), minutes, std::move(date)));
}

QCoro::Task<std::optional<QString>> StudyCycleController::installLibraryItem(QString itemId, LibraryInstallChoices choices)
{
    if (!beginWrite())
        return cycleAnswerNow(std::optional<QString>());
    return finishInstall(m_service.installLibraryItem(std::move(itemId), std::move(choices)));
}

QCoro::Task<std::optional<Json>> StudyCycleController::importGroup(bool applyRoutine, StudyCycleExportFile file)
{
    if (!beginWrite())
        return cycleAnswerNow(std::optional<Json>());
    return finishImport(m_service.importGroup(applyRoutine, std::move(file)));
}

std::optional<StudyBlockFit> StudyCycleController::consumeBlockFit()
{
    // Not a guarded write: it works while one is running and touches neither the busy flag nor the
    // last error.
    return m_service.consumeBlockFit();
}

// ---- reads of the held state ----

QList<StudyCycleGroup> StudyCycleController::groups() const
{
    // An empty list also stands for no state held yet, so it does not prove that there are no
    // groups.
    return m_state ? m_state->activeGroupList() : QList<StudyCycleGroup>{};
}

QList<StudyCycleGroup> StudyCycleController::archivedGroups() const
{
    return m_state ? m_state->archivedGroups() : QList<StudyCycleGroup>{};
}

bool StudyCycleController::hasAvailability() const
{
    // False without a state as well as for a weekly pool of zero; the null check must come first.
    return m_state && m_state->poolMinutesWeek > 0;
}

} // namespace kelvra

#include "moc_study_cycle_controller.cpp"
