#include "features/screens/study_cycle/services/study_cycle_notification_service.h"

#include "core/app/log_categories.h"
#include "core/services/notification_bootstrap_service.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "core/services/config_service.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <algorithm>

namespace kelvra {

namespace {
// The sign-in sync and the sign-out wipe reach the cycle's reminders through these.
const bool kStudyCycleRemindersRegistered = NotificationBootstrapService::setStudyCycleReminders({
    .sync = []() -> QCoro::Task<> {
        const StudyCycleStatePtr state = co_await StudyCycleService::instance().getState();
        // A named copy: GCC 12 miscompiles a conditional temporary inside a coroutine.
        std::optional<StudyCycleState> copy;
        if (state)
            copy = *state;
        co_await StudyCycleNotificationService::instance().sync(std::move(copy));
    },
    .cancelAll = []() -> QCoro::Task<> {
        StudyCycleNotificationService::instance().reset();
        co_await StudyCycleNotificationService::instance().cancelAll();
    },
    .resetCycle = [] { StudyCycleService::instance().reset(); },
});

QString dayText(const QDate &d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// Sunday 0 … Saturday 6.
int weekdayNumber(const QDate &d)
{
    return d.dayOfWeek() % 7;
}

// The group of the topic most behind, named in the reminder's text.
std::optional<QString> nextGroupLabel(const StudyCycleState &state)
{
    if (!state.topPriority)
        return std::nullopt;
    return state.topPriority->groupLabel;
}

} // namespace

StudyCycleNotificationService &StudyCycleNotificationService::instance()
{
    static StudyCycleNotificationService service;
    return service;
}

QString StudyCycleNotificationService::signatureOf(const std::optional<StudyCycleState> &state,
                                                   const QList<StudyWindow> &windows)
{
    if (!state)
        return QStringLiteral("none");
    QStringList days;
    for (const auto &d : state->availability)
        days << QStringLiteral("%1:%2").arg(d.weekday).arg(d.minutes);
    QStringList starts;
    for (const auto &w : windows)
        starts << QStringLiteral("%1@%2").arg(w.weekday).arg(w.startMinute);
    const QDate today = StudyDay::today();
    const QString last = state->lastActivityAt ? dayText(StudyDay::dateOf(*state->lastActivityAt)) : QString();
    return QStringList{state->reminderEnabled ? QStringLiteral("true") : QStringLiteral("false"),
                       QString::number(state->reminderHour), state->reminderMode, QString::number(state->activeGroups),
                       nextGroupLabel(*state).value_or(QString()), days.join(QLatin1Char(',')),
                       starts.join(QLatin1Char(',')), dayText(today), last}
        .join(QLatin1Char('|'));
}

int StudyCycleNotificationService::reminderMinute(const StudyCycleState &state, const QList<StudyWindow> &windows,
                                                  int weekday)
{
    const int hour = std::clamp(state.reminderHour, 0, 23);
    if (state.reminderMode == QLatin1String("fixed"))
        return hour * 60;
    int first = -1;
    for (const auto &w : windows) {
        if (w.weekday == weekday && (first < 0 || w.startMinute < first))
            first = w.startMinute;
    }
    return first < 0 ? hour * 60 : std::clamp(first - 10, 0, 1439);
}

QString StudyCycleNotificationService::body(int minutes, const std::optional<QString> &nextLabel)
{
    QString t;
    if (minutes < 60)
        t = QStringLiteral("%1min").arg(minutes);
    else if (minutes % 60 == 0)
        t = QStringLiteral("%1h").arg(minutes / 60);
    else
        t = QStringLiteral("%1h%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    if (nextLabel && !nextLabel->isEmpty())
        return QStringLiteral("Hoje você tem %1 para estudar. Próximo: %2.").arg(t, *nextLabel);
    return QStringLiteral("Hoje você tem %1 para estudar. Bora seguir a rodada?").arg(t);
}

QCoro::Task<> StudyCycleNotificationService::cancelAll()
{
    auto *local = NotificationService::instance().notifications();
    if (!local)
        co_return;
    for (int id = NotificationIds::studyCycle.first; id <= NotificationIds::studyCycle.last; ++id) {
        try {
            local->cancel(id);
        } catch (const std::exception &e) {
            qCWarning(lcNotify) << "⚠️ study reminder" << id << "could not be cancelled:" << e.what();
        }
    }
}

QCoro::Task<> StudyCycleNotificationService::sync(std::optional<StudyCycleState> state)
{
    const StudyWindowsPtr held = StudyCycleService::instance().windows();
    const QList<StudyWindow> windows = held ? *held : QList<StudyWindow>{};
    const QString signature = signatureOf(state, windows);
    if (m_lastSignature == signature)
        co_return;
    m_lastSignature = signature;
    co_await cancelAll();
    if (!state || !state->reminderEnabled || state->engineGroups().isEmpty() || state->poolMinutesWeek <= 0)
        co_return;
    // The same rule as the other reminders: the switch is not read when the guardian's
    // rules forbid reminders, and either one lifted later rebuilds the schedule.
    if (!GuardianStatusService::instance().remindersAllowed() || !ConfigService::instance().getNotificationsEnabled()) {
        m_lastSignature.reset();
        co_return;
    }
    auto *local = NotificationService::instance().notifications();
    if (!local)
        co_return;
    const QDateTime now = Clock::now();
    const QDate today = StudyDay::dateOf(now);
    const bool studiedToday = state->lastActivityAt && StudyDay::dateOf(*state->lastActivityAt) == today;
    for (int d = 0; d < NotificationIds::studyCycle.size(); ++d) {
        try {
            const QDate day = today.addDays(d);
            const int w = weekdayNumber(day);
            int minutes = 0;
            for (const auto &a : state->availability) {
                if (a.weekday == w) {
                    minutes = a.minutes;
                    break;
                }
            }
            if (minutes < 1 || (d == 0 && studiedToday))
                continue;
            const int r = reminderMinute(*state, windows, w);
            const QTime at(r / 60, r % 60);
            if (QDateTime(day, at, Qt::LocalTime) <= now)
                continue;
            system::NotificationContent c;
            c.id = NotificationIds::studyCycle.first + d;
            c.channelKey = QStringLiteral("smart_notifications");
            c.title = QString::fromUtf8(kTitle);
            c.body = body(minutes, nextGroupLabel(*state));
            c.payload = {{QStringLiteral("action"), QStringLiteral("open_study_cycle")}};
            c.category = QStringLiteral("reminder");
            auto schedule = system::NotificationSchedule::at(day, at);
            schedule.allowWhileIdle = true;
            local->create(c, schedule);
        } catch (const std::exception &e) {
            qCWarning(lcNotify) << "⚠️ study reminder of day" << d << "skipped:" << e.what();
        }
    }
}

} // namespace kelvra
