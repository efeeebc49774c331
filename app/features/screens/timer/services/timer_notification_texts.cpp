/*
 * Builds the content of the timer's two notifications from plain notices, without reading a clock
 * or keeping state. ongoing() derives elapsed and remaining time from the epoch time it is given
 * and picks a text by mode, phase and minutes left. completion() works from finished figures, so
 * the same content serves a notice shown now or scheduled ahead. The small helpers supply icons,
 * names and activity-dependent lines, with a fallback for unknown values.
 */
#include "features/screens/timer/services/timer_notification_texts.h"

#include "core/services/notification_ids.h"

#include <algorithm>

namespace kelvra::TimerNotificationTexts {

namespace {
constexpr qint64 kMinuteMs = 60'000;
// Caps the elapsed time at 999,999 s, which stopwatchBand() shows as "277h 46min".
constexpr qint64 kLongestElapsedMs = 999'999'000;

// Lets counts be joined with + beside an activity label. A label containing "%1" would be altered
// if arg() were applied to the joined text.
QString n(qint64 value)
{
    return QString::number(value);
}

// The action name is the same constant that openTimerButton() uses as its key, so a tap on the
// notice and one on the button name the same action.
system::NotificationPayload openTimerPayload()
{
    return {{QStringLiteral("action"), QString::fromLatin1(kOpenAction)}};
}

system::NotificationButton openTimerButton()
{
    return {QString::fromLatin1(kOpenAction), QStringLiteral("Abrir cronômetro"), true};
}

QString finalStretch()
{
    return QStringLiteral("⚡ Reta final! Menos de 1 min restante.");
}

// Takes whole minutes already elapsed. Each limit belongs to the next band: 4 gives the "Início
// sólido" line, 5 gives "5min de foco", and 90 goes through wholeHours() to "1h 30min".
QString stopwatchBand(qint64 minutes)
{
    if (minutes == 0)
        return QStringLiteral("▶ Cronômetro iniciado. Cada segundo conta.");
    if (minutes < 5)
        return QStringLiteral("🔥 Início sólido! Continue assim.");
    if (minutes < 15)
        return QStringLiteral("💪 %1min de foco — excelente ritmo!").arg(minutes);
    if (minutes < 30)
        return QStringLiteral("🚀 %1min — você está no fluxo!").arg(minutes);
    if (minutes < 60)
        return QStringLiteral("⭐ %1min de dedicação. Incrível!").arg(minutes);
    return QStringLiteral("🏆 ") + wholeHours(minutes) + QStringLiteral(" de foco — você é uma máquina!");
}

// Matches the activity key exactly, case included; any other key gets the general line. After a
// break the line looks ahead to the next effort or session.
QString closingLine(const QString &key)
{
    if (key == QLatin1String("estudo"))
        return QStringLiteral("Que tal uma pausa?");
    if (key == QLatin1String("treino"))
        return QStringLiteral("Hora de descansar um pouco.");
    if (key == QLatin1String("pausa"))
        return QStringLiteral("Descanse antes de continuar.");
    if (key == QLatin1String("descanso"))
        return QStringLiteral("Pronto para mais uma sessão?");
    return QStringLiteral("Continue com energia!");
}
} // namespace

QString activityIcon(const QString &key)
{
    if (key == QLatin1String("estudo"))
        return QStringLiteral("📚");
    if (key == QLatin1String("treino"))
        return QStringLiteral("💪");
    if (key == QLatin1String("pausa"))
        return QStringLiteral("☕");
    if (key == QLatin1String("descanso"))
        return QStringLiteral("😴");
    return QStringLiteral("⭐");
}

// No phase means a timer that is not a Pomodoro; completion() passes std::nullopt on purpose to
// get the stopwatch icon.
QString phaseIcon(std::optional<PomodoroPhase> phase)
{
    if (!phase)
        return QStringLiteral("⏱️");
    switch (*phase) {
    case PomodoroPhase::work:
        return QStringLiteral("🍅");
    case PomodoroPhase::shortBreak:
        return QStringLiteral("☕");
    case PomodoroPhase::longBreak:
        return QStringLiteral("😴");
    }
    // Reached when the value is none of the listed phases; it is then shown as focus, as in
    // phaseName().
    return QStringLiteral("🍅");
}

QString phaseName(PomodoroPhase phase)
{
    switch (phase) {
    case PomodoroPhase::work:
        return QStringLiteral("Foco");
    case PomodoroPhase::shortBreak:
        return QStringLiteral("Pausa Curta");
    case PomodoroPhase::longBreak:
        return QStringLiteral("Descanso Longo");
    }
    return QStringLiteral("Foco");
}

// Drops the minutes when they are zero: 120 gives "2h" and 135 gives "2h 15min". Under an hour it
// would give "0h 45min", so stopwatchBand() calls it from 60 minutes on.
QString wholeHours(qint64 minutes)
{
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    return rest == 0 ? QStringLiteral("%1h").arg(hours) : QStringLiteral("%1h %2min").arg(hours).arg(rest);
}

// Example for a 25 min focus phase, 1,330,000 ms in: 170,000 ms are left, which rounds up to 3 min
// and gives the "Apenas 3 min" body, with progress 133,000,000 / 1,500,000 = 88.
system::NotificationContent ongoing(const OngoingTimerNotice &notice, qint64 nowEpochMs)
{
    // A start later than now counts as 0 elapsed, so neither the stopwatch minutes nor the
    // progress can go negative.
    const qint64 elapsed = std::clamp<qint64>(nowEpochMs - notice.startedAtEpochMs, 0, kLongestElapsedMs);
    const bool pomodoro = notice.mode == TimerMode::pomodoro;
    // A Pomodoro timer always has a phase; one that arrives without is counted as focus.
    const PomodoroPhase phase = notice.phase.value_or(PomodoroPhase::work);
    const QString &label = notice.activity.label;
    const QString icon = activityIcon(notice.activity.key);
    const qint64 phaseMs = notice.phaseDurationMs.value_or(0);
    // A missing or zero target makes this an open stopwatch, whose body tells the time spent
    // instead of the time left.
    const bool hasTarget = notice.targetDurationMs && *notice.targetDurationMs > 0;
    const qint64 lengthMs = pomodoro ? phaseMs : notice.targetDurationMs.value_or(0);
    const qint64 leftMs = std::max<qint64>(0, lengthMs - elapsed);
    // Rounds up, so 61,000 ms left reads as 2 min and 60,000 ms as 1. Once the length has passed,
    // leftMs is held at 0 and this is 0 too.
    const qint64 minutesLeft = (leftMs + kMinuteMs - 1) / kMinuteMs;

    system::NotificationContent c;
    c.id = NotificationIds::timerOngoing;
    c.channelKey = QString::fromLatin1(kOngoingChannel);
    if (pomodoro) {
        const QString head = phaseIcon(phase) + QLatin1Char(' ') + phaseName(phase);
        // completedSessions counts the finished ones, so the running session is one more: 0 of 4
        // finished shows "Sessão 1/4". Breaks carry no number.
        c.title = phase == PomodoroPhase::work
            ? head + QStringLiteral(" • Sessão %1/%2").arg(notice.completedSessions + 1).arg(notice.sessionsUntilLongBreak)
            : head;
        if (phase == PomodoroPhase::work) {
            if (minutesLeft <= 1)
                c.body = finalStretch();
            else if (minutesLeft <= 3)
                c.body = QStringLiteral("🔥 Concentre-se! Apenas %1 min.").arg(minutesLeft);
            else
                c.body = QStringLiteral("📚 ") + label + QStringLiteral(" • restam ") + n(minutesLeft) + QStringLiteral(" min");
        } else if (phase == PomodoroPhase::shortBreak) {
            c.body = QStringLiteral("☕ Pausa curta — %1 min restantes").arg(minutesLeft);
        } else {
            c.body = QStringLiteral("😴 Descanso longo — %1 min restantes").arg(minutesLeft);
        }
        c.summary = head;
        c.ticker = QStringLiteral("🍅 Pomodoro iniciado — ") + label;
        // Guards the division against a missing or zero phase length, for which no progress is
        // set. The clamp holds an overrun phase at 100.
        if (phaseMs >= 1)
            c.progress = int(std::clamp<qint64>(elapsed * 100 / phaseMs, 0, 100));
    } else {
        c.title = icon + QLatin1Char(' ') + label + QStringLiteral(" em andamento");
        // An overrun target has 0 minutes left and so keeps the final-stretch line until the
        // notice is replaced or cancelled.
        if (hasTarget)
            c.body = minutesLeft > 1 ? QStringLiteral("🎯 ") + label + QStringLiteral(" • restam ") + n(minutesLeft) + QStringLiteral(" min")
                                     : finalStretch();
        else
            c.body = stopwatchBand(elapsed / kMinuteMs);
        c.summary = icon + QLatin1Char(' ') + label;
        c.ticker = QStringLiteral("⏱️ Cronômetro iniciado — ") + label;
    }
    c.color = notice.activity.color;
    // These settings are the reverse of those in completion(): this notice stays and does not wake
    // the screen, while the completion wakes it and may be dismissed.
    c.ongoing = true;
    c.autoDismiss = false;
    c.wakeUpScreen = false;
    c.category = QStringLiteral("service");
    c.badge = 0;
    c.payload = openTimerPayload();
    c.buttons = {openTimerButton()};
    return c;
}

system::NotificationContent completion(const TimerCompletionNotice &notice)
{
    const bool pomodoro = notice.mode == TimerMode::pomodoro;
    const PomodoroPhase phase = notice.phase.value_or(PomodoroPhase::work);
    const QString &label = notice.activity.label;
    const QString minutes = n(notice.minutes);

    system::NotificationContent c;
    c.id = NotificationIds::timerCompleted;
    c.channelKey = QString::fromLatin1(kCompletedChannel);
    if (pomodoro) {
        switch (phase) {
        // The braces give sessionLine its own scope; without them the later case labels would jump
        // past its initialisation, which C++ does not allow.
        case PomodoroPhase::work: {
            c.title = QStringLiteral("✅ Sessão de Foco Concluída!");
            // Here the number is used as given, without the + 1 of ongoing(): 2 of 4 reads "Sessão
            // 2 de 4 concluída". At 0 the line is left out and the body still reads whole.
            const QString sessionLine = notice.sessionNumber > 0
                ? QStringLiteral("\n📊 Sessão %1 de %2 concluída.").arg(notice.sessionNumber).arg(notice.sessionsUntilLongBreak)
                : QString();
            c.body = QStringLiteral("🎯 Você focou por ") + minutes + QStringLiteral("min em ") + label + QLatin1Char('!')
                + sessionLine + QStringLiteral("\n\n☕ Hora de uma pausa merecida.");
            break;
        }
        case PomodoroPhase::longBreak:
            c.title = QStringLiteral("✅ Descanso Longo Encerrado!");
            c.body = QStringLiteral("😌 Descanso longo de ") + minutes
                + QStringLiteral("min encerrado.\n\n🚀 Descansado e pronto — bora focar!");
            break;
        case PomodoroPhase::shortBreak:
            c.title = QStringLiteral("✅ Pausa Encerrada!");
            c.body = QStringLiteral("☕ Pausa de ") + minutes + QStringLiteral("min encerrada.\n\n💼 Hora de voltar ao foco!");
            break;
        }
        // Applies to breaks as well as focus: a short break with session 2 of 4 gives "☕ Sessão
        // 2/4", and without a number "☕ Kelvra".
        c.summary = notice.sessionNumber > 0
            ? phaseIcon(phase) + QStringLiteral(" Sessão %1/%2").arg(notice.sessionNumber).arg(notice.sessionsUntilLongBreak)
            : phaseIcon(phase) + QStringLiteral(" Kelvra");
        c.ticker = QStringLiteral("✅ Pomodoro concluído!");
    } else {
        c.title = QStringLiteral("✅ Sessão de ") + label + QStringLiteral(" Concluída!");
        c.body = QStringLiteral("🏁 Sessão de ") + label + QStringLiteral(" encerrada!\n⏱️ Duração: ") + minutes
            + QStringLiteral("min\n\n") + closingLine(notice.activity.key);
        c.summary = phaseIcon(std::nullopt) + QStringLiteral(" Kelvra");
        c.ticker = QStringLiteral("✅ ") + label + QStringLiteral(" — sessão concluída!");
    }
    c.color = notice.activity.color;
    c.wakeUpScreen = true;
    c.autoDismiss = true;
    c.category = QStringLiteral("alarm");
    c.badge = 0;
    c.payload = openTimerPayload();
    c.buttons = {openTimerButton(), {QStringLiteral("dismiss"), QStringLiteral("Dispensar"), false}};
    return c;
}

} // namespace kelvra::TimerNotificationTexts
