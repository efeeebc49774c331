#pragma once
// This week's XP against the previous week and the best week ever, with the texts of the
// "ESTA SEMANA" board.

#include <QString>

namespace kelvra {

struct ProfilePulse {
    qint64 weekXp = 0;
    qint64 activeDays = 0;
    qint64 prevWeekXp = 0;
    qint64 bestWeekXp = 0;
    qint64 bestDayXp = 0;

    // Each clamped to 0..2^30.
    [[nodiscard]] qint64 xpToBeatBestWeek() const;
    [[nodiscard]] qint64 xpToBeatLastWeek() const;
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString support() const;
    [[nodiscard]] QString daysLine() const;
    [[nodiscard]] double weekProgress() const;
};

} // namespace kelvra
