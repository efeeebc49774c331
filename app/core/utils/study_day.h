#pragma once
// The study day runs on the Brasília wall clock (UTC − 3, no daylight saving) on every
// machine. Days are calendar dates, stepped by days, never by 24-hour steps: on a machine
// whose own zone keeps daylight saving a 24-hour step from midnight lands at 23:00 or 01:00.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kelvra {

class StudyDay {
public:
    // The Brasília wall clock now: its fields (year … second) read Brasília time on any
    // machine. It carries the fixed offset itself, so the machine's zone never shifts a
    // field (a local time in a daylight-saving gap would).
    [[nodiscard]] static QDateTime now();
    // The same reading of any instant; sub-second parts are dropped.
    [[nodiscard]] static QDateTime wallClock(const QDateTime &instant);
    // The same reading with the milliseconds kept (a stored stamp written back as read).
    [[nodiscard]] static QDateTime exact(const QDateTime &instant);
    // The instant a Brasília wall-clock reading names (a date and time read without a zone
    // where Brasília time is meant).
    [[nodiscard]] static QDateTime wallTime(const QDate &date, const QTime &time);
    // The Brasília calendar date of an instant.
    [[nodiscard]] static QDate dateOf(const QDateTime &instant);
    // The day a value read from a reply names: a value without a zone (a date alone, read
    // as local midnight) names the date its fields read, on any machine; a zoned instant
    // names its Brasília date. Device-local stamps (a saved session) are instants: dateOf.
    [[nodiscard]] static QDate dayOf(const QDateTime &value);
    [[nodiscard]] static QDate today();
    // «YYYY-MM-DD» from the date's own fields.
    [[nodiscard]] static QString iso(const QDate &date);
    [[nodiscard]] static QString todayIso() { return iso(today()); }
    // The Monday of the date's week; without a date, of today's.
    [[nodiscard]] static QDate weekStart(const QDate &date);
    [[nodiscard]] static QDate weekStart();

    // What a student reads of a stored instant (a session's start, a block's stamp, a file
    // name): its Brasília wall-clock time, and the instant written with a QDateTime pattern
    // («HH:mm», «dd/MM/yyyy HH:mm») on that clock. An invalid instant gives an invalid time
    // and an empty text.
    [[nodiscard]] static QTime timeOf(const QDateTime &instant);
    [[nodiscard]] static QString format(const QDateTime &instant, const QString &pattern);
    // The start of a study day as an instant: Brasília midnight of that date.
    [[nodiscard]] static QDateTime startOf(const QDate &date);

    // The greeting of the hour on the Brasília clock, the app's one rule: 0 to 11 «Bom
    // dia», 12 to 17 «Boa tarde», 18 to 23 «Boa noite».
    [[nodiscard]] static QString greeting(const QDateTime &instant);
    [[nodiscard]] static QString greeting() { return greeting(now()); }
};

// A study time in seconds as a short text: «45min», «2h», «1h05». Minutes round to the
// nearest, halves up; under one second is «0min».
[[nodiscard]] QString formatStudyDuration(qint64 seconds);
// The seconds as whole minutes by the same rule (nearest, halves up), for a figure written
// in another form: every view of one study time names the same minutes.
[[nodiscard]] qint64 studyMinutes(qint64 seconds);

} // namespace kelvra
