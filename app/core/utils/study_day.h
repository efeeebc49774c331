#pragma once
// The study day runs on the Brasília wall clock (UTC − 3, no daylight saving) on every
// machine. Days are calendar dates, stepped by days, never by 24-hour steps.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvra {

class StudyDay {
public:
    static constexpr int kOffsetSeconds = -3 * 3600;
    // The Brasília wall-clock date of an instant.
    [[nodiscard]] static QDate dateOf(const QDateTime &instant);
    [[nodiscard]] static QDate today();
    [[nodiscard]] static QString iso(const QDate &date);
    [[nodiscard]] static QString todayIso() { return iso(today()); }
    // The Monday of the date's week.
    [[nodiscard]] static QDate weekStart(const QDate &date);
};

} // namespace kelvra
