#pragma once
// The calendar as the PDF prints it: every text already written, every colour a number,
// nothing pointing back at the events. The record holds only texts, integers, flags and
// lists of them, so it crosses to the worker that lays the document out as a plain copy.

#include "core/models/calendar_event.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

// all: the whole calendar, past dates printed greyed; upcoming: only what has not ended
// before today.
enum class CalendarPdfScope { all, upcoming };

struct CalendarPdfRow {
    QString dayLabel;    // "5 mar"
    QString whenLabel;   // "até 20 mar", "sex", "sex · 14h30"
    QString typeLabel;   // "Inscrição"
    quint32 colorArgb = 0;
    QString olympiad;    // "" without an olympiad or short name
    QString title;
    QStringList tags;    // "Fase 2", "Gratuita", "Nacional", "Inscrição pelo aluno"
    bool isPast = false;
    std::optional<QString> url;  // an http or https link only

    friend bool operator==(const CalendarPdfRow &, const CalendarPdfRow &) = default;
};

struct CalendarPdfMonth {
    QString label;  // "Março 2026"
    QList<CalendarPdfRow> rows;
};

struct CalendarPdfLegend {
    QString label;
    quint32 colorArgb = 0;
    QString description;
};

struct CalendarPdfData {
    bool upcomingOnly = false;
    QString yearsLabel;   // "2026" or "2026/2027"
    QString generatedOn;  // "14 de dezembro de 2026"
    QStringList olympiadNames;
    int totalCount = 0;
    int examCount = 0;
    int registrationCount = 0;
    QList<CalendarPdfRow> exams;
    QList<CalendarPdfMonth> months;
    QList<CalendarPdfLegend> legend;

    // Reads the application's clock once; the events are left as they are.
    [[nodiscard]] static CalendarPdfData fromEvents(const QList<CalendarEvent> &events, CalendarPdfScope scope);

    // One event's line, past when it ended before today's midnight (local).
    [[nodiscard]] static CalendarPdfRow toRow(const CalendarEvent &event, const QDateTime &todayMidnight);
    // "9h", "9h05", "14h30": the hour never padded.
    [[nodiscard]] static QString timeOf(const QDateTime &at);
    // Every full stop removed ("mar." → "mar").
    [[nodiscard]] static QString clean(const QString &text);
    // At least two digits ("05").
    [[nodiscard]] static QString two(int n);
    // The link kept for a row: trimmed, and only when it parses with the scheme http or https.
    [[nodiscard]] static std::optional<QString> usableUrl(const std::optional<QString> &officialUrl);
    [[nodiscard]] static QString legendDescription(CalendarEventType type);
};

} // namespace kelvra
