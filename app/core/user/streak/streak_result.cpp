/*
 * Builds a streak outcome from a backend reply or from a count already known here, and formats it
 * for the log.
 */
#include "core/user/streak/streak_result.h"

namespace kelvra {

StreakResult StreakResult::fromSupabase(const Json &reply)
{
    StreakResult r;
    // A reply without a status reads as already counted, which opens no dialog.
    const QString status = readString(reply, "status", QStringLiteral("already_updated"));
    if (status == QLatin1String("updated"))
        r.status = StreakUpdateStatus::updated;
    else if (status == QLatin1String("reset"))
        r.status = StreakUpdateStatus::reset;
    r.newStreak = int(readInt(reply, "new_streak"));
    r.xpGained = int(readInt(reply, "xp_gained"));
    r.hasBonus = readBool(reply, "has_bonus");
    r.bonusValue = int(readInt(reply, "bonus_value"));
    return r;
}

StreakResult StreakResult::fromCache(int streak, bool failed)
{
    // The status keeps its default, already counted, and the XP stays 0, so a local result never
    // asks for a celebration.
    StreakResult r;
    r.newStreak = streak;
    r.failed = failed;
    return r;
}

QString StreakResult::debugText() const
{
    // Indexed by the enum's value: the names must stay in the order of StreakUpdateStatus.
    const char *names[] = {"updated", "alreadyUpdated", "reset"};
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("StreakResult(status: %1, streak: %2, xp: %3, hasBonus: %4, bonus: %5, failed: %6)")
        .arg(QLatin1String(names[int(status)]))
        .arg(newStreak)
        .arg(xpGained)
        .arg(flag(hasBonus))
        .arg(bonusValue)
        .arg(flag(failed));
}

} // namespace kelvra
