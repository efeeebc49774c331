#include "core/utils/study_day_turn.h"

#include "core/user/guardian/app_lifecycle_state.h"
#include "core/utils/study_day.h"
#include "platform/async/timer_source.h"

#include <QTime>
#include <algorithm>

namespace kelvra {

namespace {
// Past midnight by a little: a coarse timer may fire early, and then the day has not turned.
constexpr qint64 kStudyDayTurnMarginMs = 500;
constexpr qint64 kStudyDayMs = 24LL * 3600 * 1000;
} // namespace

StudyDayTurn::StudyDayTurn(TimerSource *timers, QObject *parent)
    : QObject(parent), m_timers(timers ? *timers : TimerSource::system()), m_day(StudyDay::today())
{
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            check();
    });
    arm();
}

StudyDayTurn::~StudyDayTurn() = default;

void StudyDayTurn::check()
{
    const QDate today = StudyDay::today();
    const bool turnedNow = today != m_day;
    m_day = today;
    arm();
    if (turnedNow)
        Q_EMIT turned(today);
}

void StudyDayTurn::arm()
{
    // Brasília keeps no daylight saving: its midnight is a whole day after the last one.
    const qint64 intoDay = StudyDay::now().time().msecsSinceStartOfDay();
    const qint64 wait = std::clamp<qint64>(kStudyDayMs - intoDay, 0, kStudyDayMs) + kStudyDayTurnMarginMs;
    // The call replaces itself from inside its own run: nothing of the closure is read after.
    m_call = m_timers.singleShot(std::chrono::milliseconds(wait), [this] {
        StudyDayTurn *self = this;
        self->check();
    });
}

} // namespace kelvra

#include "moc_study_day_turn.cpp"
