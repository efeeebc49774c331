#pragma once
// The study day runs on the Brasília wall clock (UTC − 3, no daylight saving) on every
// machine. Days are calendar dates, stepped by days, never by 24-hour steps: on a machine
// whose own zone keeps daylight saving a 24-hour step from midnight lands at 23:00 or 01:00.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvra {

class StudyDay {
public:
    // The Brasília wall clock now: its fields (year … second) read Brasília time on any
    // machine. It carries the fixed offset itself, so the machine's zone never shifts a
    // field (a local time in a daylight-saving gap would).
    [[nodiscard]] static QDateTime now();
    // The same reading of any instant; sub-second parts are dropped.
    [[nodiscard]] static QDateTime wallClock(const QDateTime &instant);
    // The Brasília calendar date of an instant.
    [[nodiscard]] static QDate dateOf(const QDateTime &instant);
    [[nodiscard]] static QDate today();
    // «YYYY-MM-DD» from the date's own fields.
    [[nodiscard]] static QString iso(const QDate &date);
    [[nodiscard]] static QString todayIso() { return iso(today()); }
    // The Monday of the date's week; without a date, of today's.
    [[nodiscard]] static QDate weekStart(const QDate &date);
    [[nodiscard]] static QDate weekStart();
};

// A study time in seconds as a short text: «45min», «2h», «1h05». Minutes round to the
// nearest, halves up; under one second is «0min».
[[nodiscard]] QString formatStudyDuration(qint64 seconds);

} // namespace kelvra
