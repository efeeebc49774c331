#pragma once
// The number and date texts of the records and glory boards.
//
// formatFocus: 0min … 59min, then 2h, 2h05, and from 20 h whole hours only (21h).
// Days and short dates are read in local time; a month is read as it stands. Absent
// dates give the empty text.

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

[[nodiscard]] QString formatFocus(qint64 seconds);
// «12 de mar».
[[nodiscard]] QString showcaseDay(const std::optional<QDateTime> &date);
// «mar 2026».
[[nodiscard]] QString showcaseMonth(const std::optional<QDateTime> &date);
// «05/03/25».
[[nodiscard]] QString showcaseShortDate(const std::optional<QDateTime> &date);
// «3º».
[[nodiscard]] QString showcaseOrdinal(qint64 n);
// correct ÷ answered as a whole percent, halves away from zero; 0 without answers.
[[nodiscard]] qint64 showcaseAccuracy(qint64 correct, qint64 answered);

} // namespace kelvra
