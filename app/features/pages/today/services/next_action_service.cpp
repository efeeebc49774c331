/*
 * Picks the one thing to suggest next, trying sources in a fixed order: a running timer, a timer
 * stored on the device, an ongoing simulation, the top study-cycle priority and last the questions
 * due for review. resolve() answers from the held result while it is fresh and otherwise runs
 * compute() under a key tied to the current generation. compute() stores what it found and emits
 * changed() only when the action differs. A source that fails counts as having nothing, so the
 * search moves on to the next one.
 */
#include "features/pages/today/services/next_action_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {

// Registered during static initialisation; the service itself is reached only when the sign-out
// step runs.
const bool kNextActionResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::nextAction, "NextActionService", [](QString) -> QCoro::Task<> {
        NextActionService::instance().clear();
        co_return;
    });

// A focus session linked to the study cycle can change what comes next.
const bool kNextActionFollowsTheTimer =
    (TimerSyncFollowUps::alsoAfterStudyCycle([] { NextActionService::instance().invalidate(); }), true);

bool nextActionSignedIn()
{
    // The first test keeps the user id from being asked of a backend that is not initialised.
    return SupabaseBackend::isInitialized() && !SupabaseBackend::currentUserId().isEmpty();
}

NextAction nextActionOfTimer(const TimerRunningInfo &timer)
{
    NextAction a;
    a.kind = NextAction::Kind::timer;
    a.title = timer.isPaused ? QStringLiteral("Seu timer está pausado") : QStringLiteral("Seu timer está rodando");
    a.subtitle = timer.label;
    a.route = QStringLiteral("/timer");
    return a;
}

NextAction nextActionOfSimulation(const SimulationListItem &item)
{
    NextAction a;
    a.kind = NextAction::Kind::simulation;
    a.title = QStringLiteral("Continue seu simulado");
    a.subtitle = item.title.value_or(QStringLiteral("Simulado em andamento"));
    // With a room id the route leads straight to that room; without one it opens the simulations
    // list.
    a.route = item.roomId ? QStringLiteral("/simulations/room/") + *item.roomId : QStringLiteral("/simulations");
    return a;
}

NextAction nextActionOfPriority(const StudyCyclePriority &priority)
{
    NextAction a;
    a.kind = NextAction::Kind::studyCycle;
    a.title = QStringLiteral("Estude ") + priority.topicName;
    a.subtitle = priority.path();
    a.route = QStringLiteral("/ciclo-de-estudos");
    // The topic travels with the action, so whoever receives it has more than the route to work
    // with.
    a.studyTopic = StudyTopicRef::fromPriority(priority);
    return a;
}

// The run a restart left on the device: counted unless it started before the last clear
// (the run ended while this process looked on).
QCoro::Task<std::optional<NextAction>> nextActionStoredTimer()
{
    std::optional<TimerStateSnapshot> stored;
    try {
        stored = co_await TimerStorageService().loadState();
    } catch (...) {
        // A stored state that cannot be read counts as no timer, and the search goes on.
        co_return std::nullopt;
    }
    // Without a valid start time the run cannot be compared with the last clear, so it is dropped.
    if (!stored || !stored->startedAt.isValid())
        co_return std::nullopt;
    const std::optional<QDateTime> &cleared = TimerBeacon::instance().lastClearedAt();
    // A run started at 10:00 is ignored after a clear at 10:05, while one started at 10:06 counts.
    // When nothing has been cleared in this process, the stored run counts.
    if (cleared && stored->startedAt < *cleared)
        co_return std::nullopt;
    NextAction a;
    a.kind = NextAction::Kind::timer;
    a.title = stored->isPaused ? QStringLiteral("Seu timer está pausado") : QStringLiteral("Seu timer está rodando");
    a.subtitle = QStringLiteral("Volte ao Modo Foco");
    a.route = QStringLiteral("/timer");
    co_return a;
}

// The first feed page with no filter: how many of its questions come back for review.
QCoro::Task<int> nextActionReviewCount()
{
    try {
        QuestionsRepository repository;
        const QList<QuestionModel> page = co_await repository.getQuestions(QuestionFilterState());
        co_return int(std::count_if(page.begin(), page.end(), [](const QuestionModel &q) { return q.isReview; }));
    } catch (const std::exception &e) {
        qCWarning(lcQuestions) << "⚠️ next action: feed unreadable:" << e.what();
    }
    // A failed read gives the same 0 as a page with no reviews, and compute() offers nothing for
    // it.
    co_return 0;
}

NextAction nextActionOfReviews(int count)
{
    NextAction a;
    a.kind = NextAction::Kind::review;
    a.title = count == 1 ? QStringLiteral("Revise 1 questão") : QStringLiteral("Revise %1 questões").arg(count);
    a.subtitle = QStringLiteral("Elas voltaram para você fixar o que errou");
    a.route = QStringLiteral("/questions");
    return a;
}

QCoro::Task<std::optional<SimulationListItem>> nextActionOngoingSimulation()
{
    try {
        const SimulationListResult page = co_await SimulationService::instance().getUserSimulations(QStringLiteral("ongoing"), 1, 0);
        // Each item's own state is tested again, so an entry that is not ongoing is passed over
        // even though the query asked for ongoing ones.
        for (const SimulationListItem &item : page.data)
            if (item.isOngoing())
                co_return item;
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ next action: ongoing simulations unreadable:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<StudyCyclePriority>> nextActionTopPriority()
{
    try {
        co_return co_await StudyCycleService::instance().getTopPriority();
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "⚠️ next action: top priority unreadable:" << e.what();
    }
    co_return std::nullopt;
}

} // namespace

NextActionService &NextActionService::instance()
{
    // Allocated once and never deleted, so it is not torn down with the other statics at exit
    // while callbacks may still reach it.
    static NextActionService *service = new NextActionService; // lives for the process
    return *service;
}

QCoro::Task<std::optional<NextAction>> NextActionService::resolve(bool forceRefresh)
{
    // Having nothing to suggest is a held answer too: a fresh empty result is returned without
    // searching again.
    const bool fresh = !m_stale && m_resolvedAt.isValid() && m_resolvedAt.msecsTo(Clock::now()) < qint64(kFreshFor / std::chrono::milliseconds(1));
    if (!forceRefresh && fresh) {
        std::optional<NextAction> kept = m_current;
        co_return kept;
    }
    const quint64 generation = m_generation;
    // The generation is part of the key, so a call made after clear() cannot join a run started
    // before it: "next_action_3" and "next_action_4" are separate runs.
    const QString key = QStringLiteral("next_action_%1").arg(generation);
    std::optional<NextAction> out = co_await m_flight.run(key, [this, generation] { return compute(generation); });
    co_return out;
}

QCoro::Task<std::optional<NextAction>> NextActionService::compute(quint64 generation)
{
    std::optional<NextAction> action;
    // The timer in memory is read without waiting. Each later source is asked only when those
    // before it gave nothing, so a running timer costs no request.
    if (const std::optional<TimerRunningInfo> &timer = TimerBeacon::instance().current())
        action = nextActionOfTimer(*timer);
    if (!action)
        action = co_await nextActionStoredTimer();
    // Sign-in is tested again before each backend source, because the user may sign out during the
    // wait before it.
    if (!action && nextActionSignedIn()) {
        if (const std::optional<SimulationListItem> ongoing = co_await nextActionOngoingSimulation())
            action = nextActionOfSimulation(*ongoing);
    }
    if (!action && nextActionSignedIn()) {
        if (const std::optional<StudyCyclePriority> top = co_await nextActionTopPriority())
            action = nextActionOfPriority(*top);
    }
    if (!action && nextActionSignedIn()) {
        if (const int reviews = co_await nextActionReviewCount(); reviews > 0)
            action = nextActionOfReviews(reviews);
    }
    if (generation != m_generation) // signed out meanwhile: the answer was another account's
        co_return std::nullopt;
    // The time is taken after the search, so freshness counts from when the answer was ready, not
    // from when it was asked for.
    m_resolvedAt = Clock::now();
    m_stale = false;
    if (m_current != action) {
        // Stored before the signal, so a listener that calls resolve() at once gets the new
        // action.
        m_current = action;
        Q_EMIT changed();
    }
    co_return action;
}

void NextActionService::clear()
{
    // Raised first, so a search already under way finds a different generation at its end and
    // leaves the held state alone.
    ++m_generation;
    m_stale = true;
    m_resolvedAt = {};
    // Listeners hear of a clear only when there was an action to take away.
    if (m_current) {
        m_current.reset();
        Q_EMIT changed();
    }
}

} // namespace kelvra

#include "moc_next_action_service.cpp"
