/*
 * Compares this week's XP with the previous and the best week and words the outcome for the board.
 * The headline and the support text each come from an ordered chain of tests, where a later line
 * relies on the earlier ones having returned. Both chains open with the same test, so a profile
 * without any XP gets a matching pair.
 */
#include "features/user/profile/models/profile_pulse.h"

#include "features/user/profile/models/profile_number_format.h"

#include <algorithm>

namespace kelvra {

namespace {
constexpr qint64 kPulseClampMax = 1'073'741'824;

qint64 pulseClamped(qint64 value)
{
    return std::clamp<qint64>(value, 0, kPulseClampMax);
}
} // namespace

qint64 ProfilePulse::xpToBeatBestWeek() const
{
    // A week that is ahead makes the difference negative, and the clamp turns that into 0, meaning
    // nothing is left to beat.
    return pulseClamped(bestWeekXp - weekXp);
}

qint64 ProfilePulse::xpToBeatLastWeek() const
{
    return pulseClamped(prevWeekXp - weekXp);
}

QString ProfilePulse::headline() const
{
    const qint64 w = weekXp, p = prevWeekXp, b = bestWeekXp;
    if (b == 0 && w == 0 && bestDayXp == 0)
        return QStringLiteral("Sua primeira semana começa agora");
    if (w == 0)
        return QStringLiteral("Essa semana ainda está em branco");
    if (w > 0 && w >= b && b > 0 && w > p)
        return QStringLiteral("Melhor semana da sua história");
    // Without XP in the previous week there is nothing to have passed, so the neutral title is
    // used.
    if (w < p || p < 1)
        return QStringLiteral("Sua semana está em andamento");
    return QStringLiteral("Você já passou a semana passada");
}

QString ProfilePulse::support() const
{
    const qint64 w = weekXp, p = prevWeekXp, b = bestWeekXp;
    if (b == 0 && w == 0 && bestDayXp == 0)
        return QStringLiteral("Responda uma questão pra começar a contar.");
    if (w == 0 && b < 1)
        return QStringLiteral("Dá pra começar hoje.");
    if (w == 0)
        return QStringLiteral("Sua melhor foi %1 XP. Dá pra começar hoje.").arg(compactXp(b));
    if (w > 0 && w >= b)
        return QStringLiteral("São %1 XP e a semana ainda não acabou.").arg(compactXp(w));
    // The record row only when the previous week was the best one.
    if (xpToBeatBestWeek() > 0 && pulseClamped(p - w) >= xpToBeatBestWeek())
        return QStringLiteral("Faltam %1 XP pro seu recorde de %2.").arg(compactXp(xpToBeatBestWeek()), compactXp(b));
    // With 300 XP now, 400 last week and a best of 900, the record is 600 away and last week 100,
    // so the nearer goal is named here.
    if (p - w > 0)
        return QStringLiteral("Faltam %1 XP pra passar a semana passada.").arg(compactXp(xpToBeatLastWeek()));
    return QStringLiteral("%1 XP em %2 %3 de estudo.")
        .arg(compactXp(w))
        .arg(activeDays)
        .arg(activeDays == 1 ? QStringLiteral("dia") : QStringLiteral("dias"));
}

QString ProfilePulse::daysLine() const
{
    if (activeDays == 0)
        return QStringLiteral("Nenhum dia ainda");
    if (activeDays == 1)
        return QStringLiteral("Um dia estudado");
    if (activeDays == 7)
        return QStringLiteral("A semana inteira");
    return QStringLiteral("%1 dias estudados").arg(activeDays);
}

double ProfilePulse::weekProgress() const
{
    // Without a best week there is nothing to divide by, so any XP at all fills the bar.
    if (bestWeekXp < 1)
        return weekXp < 1 ? 0.0 : 1.0;
    return std::clamp(double(weekXp) / double(bestWeekXp), 0.0, 1.0);
}

} // namespace kelvra
