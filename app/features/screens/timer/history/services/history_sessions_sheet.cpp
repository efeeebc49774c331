// "Sessoes": one row per session of the period, newest first from row 5, under a title,
// the period's line and the headers in row 4.

#include "features/screens/timer/history/services/history_export_figures.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/services/history_workbook_sheets.h"
#include "features/screens/timer/history/services/history_workbook_texts.h"

#include <algorithm>

namespace kelvra::history_workbook {

namespace {
using documents::XlsxInteger;

// Must agree with the widths, the headers and the cells written per row, since the title merges
// and the empty row span this many columns.
constexpr int kSessionsColumns = 13; // A to M
constexpr int kSessionsFirstRow = 4; // row 5
} // namespace

// Title, period line and headers are written before the check for sessions, so an empty period
// still gives a complete sheet with one message row. The rows and columns passed to the writer
// count from 0, which puts the headers at index 3.
void buildSessionsSheet(WorkbookWriter &out, documents::XlsxWorksheet &sheet, const ExportData &data, const QDate &today)
{
    out.setWidths(sheet, {{0, 19}, {1, 19}, {2, 12}, {3, 15}, {4, 9}, {5, 13}, {6, 11}, {7, 12}, {8, 22}, {9, 26}, {10, 44},
                          {11, 11}, {12, 34}});
    out.merge(sheet, 0, 0, 0, kSessionsColumns - 1);
    out.cell(sheet, 0, 0, QStringLiteral("Sessoes"), Style::hero);
    out.merge(sheet, 1, 0, 1, kSessionsColumns - 1);
    // The count is that of the rows listed below, not the session total in the stats.
    out.cell(sheet, 1, 0,
             data.selection.label(today) + QStringLiteral(" | ") + QString::number(data.sessions.size()) + QStringLiteral(" sessoes"),
             Style::heroSub);
    out.headerRow(sheet, 3, 0,
                  {QStringLiteral("Inicio"), QStringLiteral("Fim"), QStringLiteral("Data"), QStringLiteral("Dia"),
                   QStringLiteral("Hora"), QStringLiteral("Minutos"), QStringLiteral("Horas"), QStringLiteral("Modo"),
                   QStringLiteral("Atividade"), QStringLiteral("Tags"), QStringLiteral("Notas"), QStringLiteral("Pomodoro"),
                   QStringLiteral("ID")});
    if (data.sessions.isEmpty()) {
        out.emptyRow(sheet, kSessionsFirstRow, 0, kSessionsColumns, QStringLiteral("Sem sessoes no periodo exportado."));
        return;
    }
    // Sorted on a copy because the export data is const and shared with the other sheets. Sessions
    // with the same start keep the order in which they came.
    QList<TimerSessionEntry> sorted = data.sessions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimerSessionEntry &a, const TimerSessionEntry &b) { return a.startedAt > b.startedAt; });
    for (int i = 0; i < int(sorted.size()); ++i) {
        const TimerSessionEntry &s = sorted[i];
        const int row = kSessionsFirstRow + i;
        // The Brasília wall clock, to the millisecond the session keeps.
        const QDateTime start = StudyDay::wallClock(s.startedAt).addMSecs(s.startedAt.time().msec());
        // Truncated, while the end time below keeps the seconds: 1530 s gives 25 minutes here and
        // an end 25 min 30 s after the start.
        const int minutes = history_figures::sessionMinutes(s);
        // Striping follows the data index, not the sheet row, so the first session gets the base
        // style.
        const Style body = alternate(Style::body, i);
        out.cell(sheet, row, 0, start, alternate(Style::dateTime, i));
        out.cell(sheet, row, 1, start.addSecs(s.durationSeconds), alternate(Style::dateTime, i));
        // Day, weekday and hour all come from the start. A session from 23:50 lasting 1200 s ends
        // at 00:10 but is listed under the day it began.
        out.cell(sheet, row, 2, start.date(), alternate(Style::date, i));
        out.cell(sheet, row, 3, weekdayName(start.date().dayOfWeek()), body);
        out.cell(sheet, row, 4, start.toString(QStringLiteral("HH:mm")), body);
        out.cell(sheet, row, 5, XlsxInteger{minutes}, alternate(Style::number, i));
        // Derived from the truncated minutes, with 60.0 to keep the fraction: 25 minutes store
        // about 0.4167, which the decimal style shows with one decimal.
        out.cell(sheet, row, 6, minutes / 60.0, alternate(Style::decimal, i));
        // Every mode other than pomodoro is labelled "Cronometro".
        out.cell(sheet, row, 7, s.mode == TimerMode::pomodoro ? QStringLiteral("Pomodoro") : QStringLiteral("Cronometro"), body);
        out.cell(sheet, row, 8, activityLabel(s.activityType), body);
        out.cell(sheet, row, 9, s.tags.join(QStringLiteral(", ")), body);
        out.cell(sheet, row, 10, s.notes.value_or(QString()), body);
        // Without a number the cell is blank, in the number style all the same.
        if (s.pomodoroSessionNumber)
            out.cell(sheet, row, 11, XlsxInteger{*s.pomodoroSessionNumber}, alternate(Style::number, i));
        else
            out.cell(sheet, row, 11, QString(), alternate(Style::number, i));
        out.cell(sheet, row, 12, s.id, body);
    }
}

} // namespace kelvra::history_workbook
