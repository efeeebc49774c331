/*
 * Picks the length bounds from the activity key and answers with the Portuguese message for the
 * bound that was broken.
 */
#include "core/models/timer_session_limits.h"

namespace kelvra {

bool TimerSessionLimits::isFocus(const QString &activityKey)
{
    return activityKey != QLatin1String("pausa") && activityKey != QLatin1String("descanso");
}

std::optional<QString> TimerSessionLimits::rejectionFor(const QString &activityKey, qint64 seconds)
{
    if (isFocus(activityKey)) {
        // 300 and 7200 seconds pass, 299 and 7201 do not.
        if (seconds < kFocusMinSeconds)
            return QStringLiteral("Menos de 5 minutos não entra no histórico.");
        if (seconds > kFocusMaxSeconds)
            return QStringLiteral("Sessão acima de 2 horas não entra no histórico.");
        return std::nullopt;
    }
    if (seconds > kBreakMaxSeconds)
        return QStringLiteral("Pausa acima de 30 minutos não entra no histórico.");
    // Zero and negative lengths end here too, as too short.
    if (seconds < kBreakMinSeconds)
        return QStringLiteral("Menos de 1 minuto não entra no histórico.");
    return std::nullopt;
}

} // namespace kelvra
