#pragma once
// The words of the weekly focus sheet: the one-line summary of where the student stands on
// a board (a title, a body and the "#n" badge when ranked), the place phrase of each tab
// and the week's label ("7 dez – 13 dez").

#include "core/services/ranking/timer_weekly_ranking_data.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelvra {

struct WeeklyRankingLine {
    QString title;
    QString body;
    std::optional<QString> badge; // none: an icon instead

    // The line for a board; place: "no SP", "no seu estado" or "no Brasil".
    [[nodiscard]] static WeeklyRankingLine fromData(const TimerWeeklyRankingData &board, const QString &place);
    bool operator==(const WeeklyRankingLine &) const = default;
};

// "no " + the board's state, "no seu estado" without one; "no Brasil" for the country.
[[nodiscard]] QString weeklyRankingPlace(bool stateTab, const TimerWeeklyRankingData &board);

// The week of the national board, else of the state board (its first day in local time),
// else the week from the last Sunday up to today's.
[[nodiscard]] QString weeklyRankingWeekLabel(const std::optional<TimerWeeklyRankingData> &national,
                                             const std::optional<TimerWeeklyRankingData> &state, const QDate &today);

} // namespace kelvra
