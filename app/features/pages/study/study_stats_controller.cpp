/*
 * Holds the figures behind the practice page's tiles and turns them into Portuguese label lines.
 * Values arrive in two ways: service signals write the question count and the cycle state
 * directly, while the load coroutines wait for a service and store what came back. Both ways end
 * in notify(), which goes silent once m_disposed is set. The object may be deleted during a wait,
 * so the loads hold a QPointer and test it before touching a member again. The label functions are
 * static and depend on their argument alone, with an empty value giving no label.
 */
#include "features/pages/study/study_stats_controller.h"

#include "core/app/log_categories.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/study_day.h"
#include "features/pages/today/services/next_action_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <QPointer>
#include <exception>

namespace kelvra {

namespace {

// Awaits every task in turn; they were all started before the first wait, so they run
// side by side.
QCoro::Task<> statsAwaitAll(std::vector<QCoro::Task<>> tasks)
{
    // The vector is taken by value, so the tasks live in this coroutine's frame until the last one
    // has ended.
    for (QCoro::Task<> &task : tasks)
        co_await std::move(task);
}

} // namespace

StudyStatsController::StudyStatsController(QObject *parent) : QObject(parent)
{
    // The signals are connected before the first values are read, so a change that comes after
    // construction is not missed. The direct call below then takes over a profile that is already
    // held.
    connect(&UserProfileService::instance(), &UserProfileService::changed, this, &StudyStatsController::onProfileChanged);
    connect(&StudyCycleService::instance(), &StudyCycleService::stateChanged, this, &StudyStatsController::onCycleStateChanged);
    onProfileChanged();
    // A saved focus session (or an exam handed in) anywhere: today's focus is asked again,
    // so the tile never says "Nenhum foco hoje ainda" over a session just saved.
    m_activity = OwnNumbers::activityCount();
    OwnNumbers::follow(this, [this] {
        if (m_disposed || OwnNumbers::activityCount() == m_activity)
            return;
        // The new count is stored before the loads start, so another call with the same count
        // stops at the test above. Both loads are forced because an unforced one could keep the
        // value from before the write: focus for up to 60 seconds, mock exams for the whole week.
        m_activity = OwnNumbers::activityCount();
        fireAndForget(loadFocusToday(true), "practice stats: focus after a write");
        fireAndForget(loadWeekSimulationUsage(true), "practice stats: mock exams after a write");
    });
    m_cycleState = StudyCycleService::instance().state();
    fireAndForget(loadWeekSimulationUsage(false), "practice stats: mock exams");
    fireAndForget(loadFocusToday(false), "practice stats: focus");
    fireAndForget(loadStudyCycle(), "practice stats: cycle");
    fireAndForget(loadNextAction(false), "practice stats: next action");
}

StudyStatsController::~StudyStatsController()
{
    dispose();
}

// Safe to call twice: the page calls it and the destructor calls it again. Loads still waiting are
// not cancelled; they may store their result, but notify() no longer emits.
void StudyStatsController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(&UserProfileService::instance(), nullptr, this, nullptr);
    disconnect(&StudyCycleService::instance(), nullptr, this, nullptr);
    // The callback given to follow() captures a bare this, so it has to be removed before the
    // object goes.
    OwnNumbers::unfollow(this);
}

void StudyStatsController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void StudyStatsController::onProfileChanged()
{
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    // Without a cached profile the last count stays, and a profile change that leaves the count
    // alone emits nothing.
    if (!profile || m_questionsSolved == profile->totalQuestionsAnswered)
        return;
    m_questionsSolved = profile->totalQuestionsAnswered;
    notify();
}

void StudyStatsController::onCycleStateChanged()
{
    StudyCycleStatePtr state = StudyCycleService::instance().state();
    if (!state)
        return; // a sign-out or a reset: the last line stays
    m_cycleState = std::move(state);
    notify();
}

// This is a plain function, not a coroutine: the three loads start as soon as it is called, and
// the returned task just waits for them. The cycle is left out because its changes come through
// stateChanged.
QCoro::Task<> StudyStatsController::revalidate()
{
    std::vector<QCoro::Task<>> tasks;
    tasks.push_back(loadWeekSimulationUsage(false));
    tasks.push_back(loadFocusToday(false));
    tasks.push_back(loadNextAction(false));
    return statsAwaitAll(std::move(tasks));
}

QCoro::Task<> StudyStatsController::onReturnedFrom(QString route)
{
    std::vector<QCoro::Task<>> tasks;
    tasks.push_back(loadNextAction(true));
    // The routes are matched by prefix, so "/simulations/42" forces the next action and the mock
    // exams, while a route with neither prefix forces the next action alone.
    if (route.startsWith(QLatin1String("/timer")))
        tasks.push_back(loadFocusToday(true));
    if (route.startsWith(QLatin1String("/simulations")))
        tasks.push_back(loadWeekSimulationUsage(true));
    return statsAwaitAll(std::move(tasks));
}

QCoro::Task<> StudyStatsController::loadStudyCycle()
{
    QPointer<StudyStatsController> self(this);
    StudyCycleStatePtr state;
    try {
        state = co_await StudyCycleService::instance().getState();
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "⚠️ practice stats: cycle unreadable:" << e.what();
    }
    // From here on this may be dangling, so self is tested before any member is used.
    if (!self)
        co_return;
    // A failed read and an empty answer both end here with no state, and the line already shown
    // stays.
    if (state)
        m_cycleState = std::move(state);
    notify();
}

QCoro::Task<> StudyStatsController::loadFocusToday(bool force)
{
    const QDateTime now = Clock::now();
    // Fresh means a value is held and was stored less than 60 seconds ago: after 45 s (45000 ms)
    // an unforced call returns, at exactly 60 s it reads again.
    const bool fresh = m_focusMinutes && m_focusFetchedAt.isValid()
        && m_focusFetchedAt.msecsTo(now) < qint64(std::chrono::milliseconds(kFocusFreshFor).count());
    if (!force && fresh)
        co_return;
    QPointer<StudyStatsController> self(this);
    const TimerSupabaseService timerData = m_timerData; // the frame's own: the page may go while it reads
    std::optional<int> minutes;
    try {
        minutes = co_await timerData.fetchTodayMinutes(force);
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "⚠️ practice stats: focus unreadable:" << e.what();
    }
    if (!self)
        co_return;
    if (minutes) {
        m_focusMinutes = minutes;
        // The time is taken after the wait, so the 60 seconds run from the arrival of the value. A
        // failed read leaves the value and its time alone, and the next unforced call after that
        // period tries again.
        m_focusFetchedAt = Clock::now();
    }
    notify();
}

QCoro::Task<> StudyStatsController::loadNextAction(bool force)
{
    QPointer<StudyStatsController> self(this);
    try {
        (void)co_await NextActionService::instance().resolve(force);
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "⚠️ practice stats: next action unresolved:" << e.what();
    }
    // The resolved action is not kept here; changed() tells listeners that the service may hold a
    // new one.
    if (self)
        notify();
}

QCoro::Task<> StudyStatsController::loadWeekSimulationUsage(bool force)
{
    QPointer<StudyStatsController> self(this);
    // A count read this week is kept until a forced load; a new week reads again.
    const QDate week = StudyDay::weekStart(StudyDay::dateOf(Clock::now()));
    // With a count stored for Monday the 3rd, an unforced call on Sunday the 9th keeps it, and one
    // on Monday the 10th reads again.
    if (!force && m_usage && m_usage->weekStart == week) {
        notify();
        co_return;
    }
    std::optional<WeekSimulationUsage> usage;
    try {
        usage = co_await WeekSimulationUsageReader::fetch();
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ practice stats: mock exams unreadable:" << e.what();
    }
    if (!self)
        co_return;
    if (usage)
        m_usage = usage;
    notify();
}

// ---- labels ----

std::optional<QString> StudyStatsController::focusStatLabelFor(const std::optional<int> &minutes)
{
    // No value means the time has not been read yet and shows no line, unlike 0, which has a line
    // of its own.
    if (!minutes)
        return std::nullopt;
    const int m = *minutes;
    if (m < 1)
        return QStringLiteral("Nenhum foco hoje ainda");
    if (m < 60)
        return QStringLiteral("%1min de foco hoje").arg(m);
    // 135 minutes give h = 2 and r = 15, so "2h 15min hoje"; 120 leave r = 0 and take the shorter
    // form, "2h de foco hoje".
    const int h = m / 60, r = m % 60;
    if (r == 0)
        return QStringLiteral("%1h de foco hoje").arg(h);
    return QStringLiteral("%1h %2min hoje").arg(h).arg(r);
}

std::optional<QString> StudyStatsController::studyCycleStatLabelFor(const StudyCycleState *state)
{
    if (!state)
        return std::nullopt;
    if (!state->hasAnyGroup())
        return QStringLiteral("Monte seu primeiro ciclo");
    if (state->poolMinutesWeek < 1)
        return QStringLiteral("Defina sua disponibilidade");
    // An empty plan has to be caught before done is compared with total, since 0 of 0 would
    // otherwise read as a finished week. Whether target time exists decides which step is
    // suggested next.
    if (state->blocks.total < 1)
        return state->totals.targetSecondsWeek < 1 ? QStringLiteral("Adicione conteúdos ao ciclo")
                                                   : QStringLiteral("Monte os blocos da semana");
    if (state->blocks.done >= state->blocks.total)
        return QStringLiteral("Semana fechada. Tudo feito.");
    return QStringLiteral("%1/%2 blocos desta semana").arg(state->blocks.done).arg(state->blocks.total);
}

std::optional<QString> StudyStatsController::simulationsStatLabelFor(const std::optional<WeekSimulationUsage> &usage)
{
    if (!usage)
        return std::nullopt;
    // One room created and two joined give 3 and the plural; a sum of exactly 1 takes the
    // singular.
    const int n = usage->roomsCreated + usage->roomsJoined;
    if (n < 1)
        return QStringLiteral("Nenhum simulado esta semana");
    // Rooms created and joined count, whether or not handed in: the label says they began.
    return QStringLiteral("%1 %2 esta semana").arg(n).arg(n == 1 ? QStringLiteral("simulado iniciado") : QStringLiteral("simulados iniciados"));
}

std::optional<QString> StudyStatsController::questionsStatLabelFor(const std::optional<qint64> &count)
{
    // Zero hides the line here, whereas the focus and mock exam labels have a sentence for it.
    if (!count || *count < 1)
        return std::nullopt;
    return QStringLiteral("%1 %2").arg(*count).arg(*count == 1 ? QStringLiteral("resolvida") : QStringLiteral("resolvidas"));
}

} // namespace kelvra

#include "moc_study_stats_controller.cpp"
