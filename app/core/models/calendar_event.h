#pragma once
// One olympiad calendar event (an inscription period, an exam, an answer key, a result,
// an appeal window or another dated step) as the edge data service and the local cache
// both hold it, and the date functions every calendar view, the reminders and the Today
// page share, so that "today", active, expired and days left mean the same everywhere.
//
// Days are Brasília study days on every machine: the date-times are held on the Brasília
// clock (their fields read Brasília time), an all-day date is Brasília midnight, and
// differences are counted in calendar days (QDate::daysTo). Events are immutable: fromJson
// makes them, toJson writes them back.

#include "core/models/calendar_event_type.h"
#include "core/utils/study_day.h"
#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace kelvra {

// A required field missing or of the wrong type, an optional one of the wrong type, or a
// timestamp text that is not a date-time.
class CalendarEventParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OlympiadInfo {
    QString id;
    QString name;
    QString shortName;
    QString slug;
    std::optional<QString> area;

    [[nodiscard]] static OlympiadInfo fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const OlympiadInfo &, const OlympiadInfo &) = default;
};

class CalendarEvent {
public:
    // Every fallback of one call (a start that cannot be read, the timestamps) is the one
    // clock reading taken as the call begins.
    [[nodiscard]] static CalendarEvent fromJson(const Json &object);
    // The 18 keys in field order; the four date-times as Brasília wall-clock ISO text
    // without a zone ("2026-03-10T00:00:00.000"), which fromJson reads back to the same
    // instant.
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &olympiadId() const { return m_olympiadId; }
    [[nodiscard]] const std::optional<OlympiadInfo> &olympiad() const { return m_olympiad; }
    [[nodiscard]] int year() const { return m_year; }
    [[nodiscard]] CalendarEventType type() const { return m_type; }
    [[nodiscard]] std::optional<int> stage() const { return m_stage; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const std::optional<QString> &description() const { return m_description; }
    [[nodiscard]] const QDateTime &startDate() const { return m_startDate; }
    [[nodiscard]] const QDateTime &endDate() const { return m_endDate; }
    [[nodiscard]] bool allDay() const { return m_allDay; }
    [[nodiscard]] const std::optional<QString> &officialUrl() const { return m_officialUrl; }
    [[nodiscard]] bool isActive() const { return m_isActive; }
    [[nodiscard]] bool isFree() const { return m_isFree; }
    [[nodiscard]] bool isNational() const { return m_isNational; }
    [[nodiscard]] bool inscAluno() const { return m_inscAluno; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_createdAt; }
    [[nodiscard]] const QDateTime &updatedAt() const { return m_updatedAt; }

    // The Brasília study days of the start and the end.
    [[nodiscard]] QDate startDay() const { return m_startDay; }
    [[nodiscard]] QDate endDay() const { return m_endDay; }
    // The start and the end as milliseconds since the epoch (sorting without zone look-ups).
    [[nodiscard]] qint64 startMs() const { return m_startMs; }

    // The start while it is still strictly ahead of now, else the end.
    [[nodiscard]] QDateTime deadline(const QDateTime &now) const;
    // Calendar days from today to the start and to the end; negative once passed. The
    // forms without an argument read today from the application's clock.
    [[nodiscard]] int daysUntilStart(QDate today) const { return int(today.daysTo(m_startDay)); }
    [[nodiscard]] int daysUntilEnd(QDate today) const { return int(today.daysTo(m_endDay)); }
    [[nodiscard]] bool isCurrentlyActive(QDate today) const
    {
        return daysUntilStart(today) <= 0 && daysUntilEnd(today) >= 0;
    }
    [[nodiscard]] bool isExpired(QDate today) const { return daysUntilEnd(today) < 0; }
    [[nodiscard]] int daysUntilStart() const { return daysUntilStart(StudyDay::today()); }
    [[nodiscard]] int daysUntilEnd() const { return daysUntilEnd(StudyDay::today()); }
    [[nodiscard]] bool isCurrentlyActive() const { return isCurrentlyActive(StudyDay::today()); }
    [[nodiscard]] bool isExpired() const { return isExpired(StudyDay::today()); }

    [[nodiscard]] bool isMultiDay() const { return m_endDay > m_startDay; }
    // A day given as a date-time: its own date fields when it has no zone, else its
    // Brasília date.
    [[nodiscard]] bool occursOnDay(const QDateTime &day) const { return occursOnDate(StudyDay::dayOf(day)); }
    [[nodiscard]] bool occursOnDate(QDate day) const { return m_startDay <= day && day <= m_endDay; }
    [[nodiscard]] int durationDays() const { return int(m_startDay.daysTo(m_endDay)) + 1; }
    // Titles meant for teachers and schools (the upcoming lists of the Today page and the
    // practice hub leave them out).
    [[nodiscard]] bool isForSchoolStaff() const;

private:
    CalendarEvent() = default;

    QString m_id;
    QString m_olympiadId;
    std::optional<OlympiadInfo> m_olympiad;
    int m_year = 0;
    CalendarEventType m_type = CalendarEventType::outro;
    std::optional<int> m_stage;
    QString m_title;
    std::optional<QString> m_description;
    QDateTime m_startDate;
    QDateTime m_endDate;
    bool m_allDay = false;
    std::optional<QString> m_officialUrl;
    bool m_isActive = true;
    bool m_isFree = false;
    bool m_isNational = false;
    bool m_inscAluno = false;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    QDate m_startDay;
    QDate m_endDay;
    qint64 m_startMs = 0;
};

} // namespace kelvra
