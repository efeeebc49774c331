/*
 * Gathers what the practice tab shows from the study statistics, the gates and the calendar, and
 * signals when it should be read again. Changes in those sources and the end of an events load
 * meet in notify(), whose signal carries no data; a listener reads snapshot() anew. Events loads
 * are coroutines that may outlast the object, so they check a guarded pointer and the disposed
 * flag before writing.
 */
#include "features/pages/practice/practice_controller.h"

#include "core/services/maintenance_service.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/study_day.h"
#include "features/pages/study/study_stats_controller.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "platform/async/async.h"

#include <QCoroTask>
#include <exception>

namespace kelvra {

namespace {
QCoro::Task<QList<CalendarEvent>> practiceCalendar(int firstYear, int secondYear)
{
    co_return co_await CalendarService::instance().loadEvents(firstYear, secondYear);
}

QCoro::Task<> practiceStatsRevalidate(QPointer<StudyStatsController> stats)
{
    if (stats)
        co_await stats->revalidate();
}
} // namespace

PracticeController::PracticeController(QObject *parent) : PracticeController(EventsLoader(practiceCalendar), parent)
{
}

PracticeController::PracticeController(EventsLoader loader, QObject *parent)
    : QObject(parent), m_loader(std::move(loader)), m_stats(new StudyStatsController(this))
{
    connect(m_stats, &StudyStatsController::changed, this, &PracticeController::notify);
    connect(&MaintenanceService::instance(), &MaintenanceService::changed, this, &PracticeController::notify);
    connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, &PracticeController::notify);
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this, &PracticeController::notify);
    // Nobody awaits this first load: loadEvents() catches a loader's failure itself and announces
    // its end through changed().
    fireAndForget(loadEvents(), "practice events");
}

PracticeController::~PracticeController()
{
    dispose();
}

StudyStatsController *PracticeController::stats() const
{
    return m_stats;
}

PracticeSnapshot PracticeController::snapshot() const
{
    // Read once, so every event line counts from the same day even if midnight passes meanwhile.
    const QDate today = StudyDay::today();
    PracticeSnapshot s;
    s.aiAllowed = AiAccess::allowed();
    PracticeStatLines lines;
    if (m_stats) {
        lines.questions = m_stats->questionsStatLabel();
        lines.simulations = m_stats->simulationsStatLabel();
        lines.studyCycle = m_stats->studyCycleStatLabel();
        lines.focus = m_stats->focusStatLabel();
    }
    const MaintenanceService &gates = MaintenanceService::instance();
    s.tools = practiceTools(lines, [&gates](MaintenanceFeature f) { return gates.isFeatureDown(f); }, s.aiAllowed);
    s.quickStarts = practiceQuickStarts();
    for (const CalendarEvent &e : m_upcoming)
        s.events.append(practiceEventLine(e, today));
    return s;
}

QCoro::Task<> PracticeController::loadEvents()
{
    QPointer<PracticeController> self(this);
    ++m_loadsStarted;
    const QDate today = StudyDay::today();
    // Two years are asked for so the list does not run dry in December: late in 2025 the loader
    // gets 2025 and 2026, and January's events are still found.
    const int year = StudyDay::now().date().year();
    // Stays without a value only on failure, so an empty calendar clears the shown list while a
    // failed load keeps it.
    std::optional<QList<CalendarEvent>> fresh;
    try {
        const QList<CalendarEvent> events = co_await m_loader(year, year + 1);
        fresh = practiceUpcoming(events, today);
    } catch (...) {
        // The list shown stays.
    }
    // The object may have been deleted or disposed of during the wait, so no member is touched
    // before this check.
    if (!self || self->m_disposed)
        co_return;
    if (fresh)
        self->m_upcoming = std::move(*fresh);
    self->notify();
}

QCoro::Task<> PracticeController::revalidate()
{
    QPointer<PracticeController> self(this);
    // QCoro tasks start running when called, so both are under way before the first wait; after it
    // only locals are used.
    QCoro::Task<> stats = practiceStatsRevalidate(m_stats);
    QCoro::Task<> events = loadEvents();
    co_await std::move(stats);
    co_await std::move(events);
    Q_UNUSED(self)
}

// The route is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<> PracticeController::onReturnedFrom(QString route)
{
    QPointer<StudyStatsController> stats = m_stats;
    if (!stats || m_disposed)
        co_return;
    Q_EMIT returnedFrom(route);
    co_await stats->onReturnedFrom(std::move(route));
}

void PracticeController::dispose()
{
    if (m_disposed)
        return;
    // Set before the teardown, so a signal raised while the statistics are disposed of finds
    // notify() silent, and a repeated call returns at once.
    m_disposed = true;
    disconnect(&MaintenanceService::instance(), nullptr, this, nullptr);
    disconnect(&AgeNotifier::instance(), nullptr, this, nullptr);
    disconnect(&GuardianStatusService::instance(), nullptr, this, nullptr);
    if (m_stats) {
        disconnect(m_stats, nullptr, this, nullptr);
        m_stats->dispose();
    }
}

void PracticeController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kelvra

#include "moc_practice_controller.cpp"
