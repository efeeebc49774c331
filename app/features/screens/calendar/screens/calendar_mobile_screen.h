#pragma once
// The narrow layout of the olympiad calendar (below 1080 px of body width): one column
// that scrolls, pulled down at the top to refresh. From the top: the compact countdown of
// the next exam (or event), the reminder nudge, "Fecha essa semana" with every open
// inscription in a sideways strip, "A agenda inteira" with both filter rails, and the
// agenda by month (a virtual list; the first eight items enter one after the other).
// Every way into an event's detail goes through calendarOpenEventDetail: a bottom sheet,
// or a dialog from 700 px of window width.

#include "features/screens/calendar/screens/calendar_desktop_screen.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "platform/ui/virtual_list.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class CalendarAgendaSource;
class CalendarClosingStrip;
class CalendarErrorState;
class CalendarReminderNudge;
class TimerSource;
namespace ui {
class PullToRefresh;
} // namespace ui

// A selection haptic, then the event's detail with its bell following the controller.
void calendarOpenEventDetail(QWidget *context, CalendarController *controller, const CalendarEvent &event,
                             const CalendarReminderToggle &toggle);

class CalendarMobileScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 138;
    static constexpr int kClosingCardWidth = 236;
    static constexpr int kClosingCardGap = 12;

    enum class State { skeleton, error, content };

    CalendarMobileScreen(CalendarController *controller, CalendarReminderToggle onToggleNotification, TimerSource &timers,
                         QWidget *parent = nullptr);
    ~CalendarMobileScreen() override;

    [[nodiscard]] State state() const { return m_state; }
    // Null outside the content state (the countdown also without an event, the strip
    // without open inscriptions).
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    [[nodiscard]] ui::PullToRefresh *pullToRefresh() const { return m_pull; }
    [[nodiscard]] CalendarLiveCountdown *countdown() const { return m_countdown; }
    [[nodiscard]] CalendarReminderNudge *nudge() const { return m_nudge; }
    [[nodiscard]] CalendarClosingStrip *strip() const { return m_strip; }
    [[nodiscard]] CalendarNoMatch *noMatch() const { return m_noMatch; }
    [[nodiscard]] const CalendarAgendaSource *agenda() const { return m_source.get(); }
    [[nodiscard]] CalendarErrorState *errorState() const { return m_error; }

private:
    void refresh();
    void showState(State state);
    void buildContent();
    void refreshContent();
    void open(const CalendarEvent &event);

    QPointer<CalendarController> m_controller;
    CalendarReminderToggle m_toggle;
    TimerSource &m_timers;
    State m_state = State::skeleton;
    bool m_built = false;
    QWidget *m_body = nullptr;
    std::unique_ptr<CalendarAgendaSource> m_source;
    QPointer<ui::VirtualList> m_list;
    ui::PullToRefresh *m_pull = nullptr;
    QWidget *m_header = nullptr;
    QPointer<CalendarLiveCountdown> m_countdown;
    CalendarReminderNudge *m_nudge = nullptr;
    QWidget *m_stripBlock = nullptr;
    CalendarClosingStrip *m_strip = nullptr;
    QPointer<CalendarNoMatch> m_noMatch;
    CalendarErrorState *m_error = nullptr;
};

} // namespace kelvra
