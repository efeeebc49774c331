#pragma once
// The reminder nudge of the phone calendar: with reminders on, a green pill counting
// them ("1 lembrete ligado"); without any, an invitation to follow the countdown's event
// ("Quer que eu te avise?" with "Pode"), given that event and an accept action; else
// nothing, taking no space. It reads the controller whenever it is updated.

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

// The invitation's line for the countdown's event. An exam gets the exam's schedule
// ("… antes da OBMEP, e no dia."; "… antes dessa prova, e no dia." without an
// olympiad); other types say what their reminder really does.
[[nodiscard]] QString calendarInviteText(const CalendarEvent &event);
// "1 lembrete ligado", "3 lembretes ligados".
[[nodiscard]] QString calendarActiveRemindersText(int count);

class CalendarReminderNudge : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, pill, invite };

    CalendarReminderNudge(CalendarController *controller, std::optional<CalendarEvent> countdownEvent,
                          std::function<void()> onAccept, QWidget *parent = nullptr);

    void update(std::optional<CalendarEvent> countdownEvent, std::function<void()> onAccept);
    [[nodiscard]] Shown shown() const { return m_shown; }
    // The text of what is shown: the pill's count, or the invite's line.
    [[nodiscard]] QString text() const { return m_text; }
    // "Pode" while the invite shows, else null.
    [[nodiscard]] QWidget *acceptButton() const { return m_accept; }

private:
    void rebuild();

    QPointer<CalendarController> m_controller;
    std::optional<CalendarEvent> m_event;
    std::function<void()> m_onAccept;
    Shown m_shown = Shown::nothing;
    QString m_text;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_accept;
};

} // namespace kelvra
