#pragma once
// The wide layout of the olympiad calendar (from 1080 px of body width): the filter rail
// (268 px), the agenda and the detail column side by side, the last two sharing the rest
// 5 : 4. Opening an event never covers the list: its detail takes the third column and
// cross-fades by event id. Everything is read from the screen's controller and redrawn at
// each notification; what did not change is kept (the rail's rows, the agenda's cards,
// the open detail), so a cooldown tick repaints nothing but the refresh button.
//
//   ┌ rail 268 ┐ 20 ┌ agenda (5) ─────────────┐ 20 ┌ detail (4) ────────┐
//   │ Filtros  │    │ countdown of next exam  │    │ idle: "Clica num   │
//   │ TIPO …   │    │ 12 datas pela frente ·… │    │ evento", closing   │
//   │ OLIMPÍADA│    │ ┌ panel: month labels, │    │ rows; or the event │
//   │          │    │ │ cards (virtual list)  │    │ detail panel       │
//   └──────────┘    └─────────────────────────┘    └────────────────────┘

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class CalendarAgendaColumn;
class CalendarDetailColumn;
class CalendarErrorState;
class CalendarFilterRail;
class TimerSource;

// The reminder toggle a layout hands its bells (the screen binds it to the toast-giving
// toggle of its controller).
using CalendarReminderToggle = std::function<void(const CalendarEvent &)>;

class CalendarDesktopScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailWidth = 268;
    static constexpr int kColumnGap = 20;

    enum class State { spinner, error, columns };

    CalendarDesktopScreen(CalendarController *controller, CalendarReminderToggle onToggleNotification, TimerSource &timers,
                          QWidget *parent = nullptr);
    ~CalendarDesktopScreen() override;

    [[nodiscard]] State state() const { return m_state; }
    // Null outside the columns state.
    [[nodiscard]] CalendarFilterRail *filterRail() const { return m_rail; }
    [[nodiscard]] CalendarAgendaColumn *agenda() const { return m_agenda; }
    [[nodiscard]] CalendarDetailColumn *detail() const { return m_detail; }
    [[nodiscard]] CalendarErrorState *errorState() const { return m_error; }

private:
    void refresh();
    void showState(State state);

    QPointer<CalendarController> m_controller;
    CalendarReminderToggle m_toggle;
    TimerSource &m_timers;
    State m_state = State::spinner;
    bool m_built = false;
    QWidget *m_body = nullptr;
    CalendarFilterRail *m_rail = nullptr;
    CalendarAgendaColumn *m_agenda = nullptr;
    CalendarDetailColumn *m_detail = nullptr;
    CalendarErrorState *m_error = nullptr;
};

} // namespace kelvra
