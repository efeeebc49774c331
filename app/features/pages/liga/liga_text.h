#pragma once
// The small texts of the league views: a day ("3 mar"), a week ("9 mar a 15 mar"), a
// streak ("1 dia", "12 dias") and the time left until an instant ("2d 3h", "5h 7min",
// "45min", "fechando agora"), counted from the app's clock.

#include <QDateTime>
#include <QString>

namespace kelvra {

// The day and month of the date-time in its own time zone (no conversion).
[[nodiscard]] QString ligaDayLabel(const QDateTime &date);
[[nodiscard]] QString ligaWeekRange(const QDateTime &start);
[[nodiscard]] QString ligaStreakLabel(int days);
[[nodiscard]] QString ligaCountdown(const QDateTime &end);

} // namespace kelvra
