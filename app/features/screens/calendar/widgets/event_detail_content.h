#pragma once
// What both forms of the event detail show, top to bottom: the header (type tile, badge,
// stage pill, olympiad), the title, the countdown banner and the fact chips, the info rows
// (date, time, duration, who registers), the description and the official-page button.
// The panel and the sheet differ only in the measures and pieces the form names.

#include "core/models/calendar_event.h"

#include <QList>
#include <Qt>
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kelvra {

enum class EventDetailForm { panel, sheet };

struct EventDetailRow {
    char32_t icon;
    QString label;
    QString value;
};

// "Data", "Horário" (timed events only), "Duração" (several days only), "Inscrição por".
[[nodiscard]] QList<EventDetailRow> eventDetailRows(const CalendarEvent &event, EventDetailForm form);

// Adds the content to column; headerTrailing (the sheet's bell) ends the header row.
void addEventDetailContent(QVBoxLayout *column, const CalendarEvent &event, EventDetailForm form,
                           QWidget *headerTrailing = nullptr);

// Parts the detail forms and the month view are built from: a scroll area in the kit's
// dark look (no frame, no sideways scrolling, thin bars, optionally bouncing) and a 1 px
// hairline.
[[nodiscard]] QScrollArea *calendarScrollArea(QWidget *parent, bool bouncing = false);
[[nodiscard]] QWidget *calendarHairline(Qt::Orientation orientation, QWidget *parent);

// Opens the official link; when it cannot be opened and context still exists, the error
// toast "Não foi possível abrir o link." shows in context's window.
void launchEventLink(QWidget *context, const QString &link);

} // namespace kelvra
