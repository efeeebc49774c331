/*
 * Turns a streak result into plain values for the views to draw. The status and the forced flag
 * first settle the look; accent, label, message and button text then follow from it, while the
 * sound and the week strip depend on the status. Today's index is passed in, so the outcome rests
 * on the arguments alone.
 */
#include "core/widgets/streak_celebration.h"

#include "core/utils/counted_word.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace {
constexpr int kDaysInWeek = 7;
constexpr int kHabitDays = 7;
constexpr int kLegendDays = 30;
} // namespace

bool StreakCelebration::shouldShow(const StreakResult &result, bool forceShow)
{
    return forceShow || result.status == StreakUpdateStatus::updated || result.status == StreakUpdateStatus::reset;
}

int StreakCelebration::weekdayIndex(const QDate &localDate)
{
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the other days
    // as they are.
    return localDate.dayOfWeek() % kDaysInWeek;
}

int StreakCelebration::todayIndex()
{
    return weekdayIndex(StudyDay::today());
}

StreakCelebration StreakCelebration::of(const StreakResult &result, std::optional<int> xpOverride, bool forced,
                                        int todayIndex)
{
    StreakCelebration c;
    c.status = result.status;
    c.streak = result.newStreak;
    c.celebrates = result.status == StreakUpdateStatus::updated;
    // A forced look at a streak that is alive today must not read as a lost streak.
    c.orangeLook = c.celebrates || (forced && result.status == StreakUpdateStatus::alreadyUpdated && result.newStreak > 0);
    c.shines = c.orangeLook;
    // A day just counted steps up from the day before, 4 to 5; a first day and an uncelebrated
    // result begin at 0.
    c.counterBegin = c.celebrates && result.newStreak > 1 ? result.newStreak - 1 : 0;
    c.accent = QColor::fromRgba(c.orangeLook ? kOrange : kGrey);
    c.label = c.orangeLook ? countedWord(c.streak, QStringLiteral("dia de ofensiva"), QStringLiteral("dias de ofensiva"))
                           : QStringLiteral("ofensiva perdida");
    if (!c.orangeLook)
        c.message = QStringLiteral("Não desanime! Toda grande jornada\ncomeça no primeiro dia.");
    else if (c.streak == 1)
        c.message = QStringLiteral("O primeiro passo foi dado!\nVolte amanhã para continuar.");
    else if (c.streak < kHabitDays)
        c.message = QStringLiteral("Você está criando um hábito\npoderoso. Consistência é tudo.");
    else if (c.streak >= kLegendDays)
        c.message = QStringLiteral("Nível lendário! Você é uma\nmáquina de aprender.");
    else
        c.message = QStringLiteral("Sua consistência está te levando\nao topo. Continue assim!");
    c.cta = c.orangeLook ? QStringLiteral("CONTINUAR") : QStringLiteral("RECOMEÇAR");
    if (result.status == StreakUpdateStatus::updated)
        c.sound = QStringLiteral("xp");
    else if (result.status == StreakUpdateStatus::reset)
        c.sound = QStringLiteral("error");
    // Keeps the index inside the week array: 9 becomes 6.
    c.today = std::clamp(todayIndex, 0, kDaysInWeek - 1);
    if (result.status == StreakUpdateStatus::reset) {
        c.week[size_t(c.today)] = true;
    } else {
        // Only this week's days: the strip never reaches back past Sunday.
        const int days = std::clamp(result.newStreak, 0, c.today + 1);
        // Walks back from today: on Wednesday (3) a streak of 10 is cut to 4 days and marks 3, 2,
        // 1, 0; a streak of 2 marks 3 and 2.
        for (int i = 0; i < days; ++i)
            c.week[size_t(c.today - i)] = true;
    }
    // The override replaces the result's XP even when it is 0, which leaves no badge.
    const int xp = xpOverride.value_or(result.xpGained);
    c.xp = std::max(0, xp);
    c.bonus = result.hasBonus && result.bonusValue > 0 ? result.bonusValue : 0;
    return c;
}

} // namespace kelvra
