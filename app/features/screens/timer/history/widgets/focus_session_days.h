#pragma once
// The day grouping of the focus history's session lists, apart from the views so it reads
// as a table: groups by the local calendar date of each start, in the order the list
// meets them; the day header's label and totals; the origin word of a session.

#include "core/db/timer_session_entry.h"

#include <QDate>
#include <vector>

namespace kelvra {

struct FocusSessionDay {
    QDate day;
    std::vector<int> rows; // indices into the list, in list order
};

[[nodiscard]] QDate focusSessionDay(const TimerSessionEntry &entry);
[[nodiscard]] std::vector<FocusSessionDay> groupFocusSessionsByDay(const std::vector<TimerSessionEntry> &sessions);
// Whether the phone list puts a day header above row (the first row, or a new date).
[[nodiscard]] bool focusSessionOpensDay(const std::vector<TimerSessionEntry> &sessions, int row);

// «Hoje», «Ontem», else «seg, 03/03» (the table adds «/25» outside the current year).
[[nodiscard]] QString focusTableDayLabel(const QDate &day, const QDate &today);
[[nodiscard]] QString focusListDayLabel(const QDate &day, const QDate &today);
// «2h30 de foco · 4 registros»: focus sessions only in the time, every session counted.
[[nodiscard]] QString focusDayTotals(const std::vector<TimerSessionEntry> &sessions, const std::vector<int> &rows);
// «Web», «Extensão» or «App».
[[nodiscard]] QString focusSessionOrigin(const std::optional<QString> &source);

} // namespace kelvra
