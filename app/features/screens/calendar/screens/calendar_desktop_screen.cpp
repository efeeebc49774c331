/*
 * Swaps the wide calendar between a spinner, an error block and the three columns, with one body
 * widget at a time. Controller notifications reach refresh(), which picks the state from the
 * loading flag, the error and whether events are held. showState() rebuilds the body only when
 * that state differs; otherwise the columns already there refresh themselves in place.
 */
#include "features/screens/calendar/screens/calendar_desktop_screen.h"

#include "features/screens/calendar/screens/calendar_desktop_columns.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "features/screens/calendar/widgets/calendar_error_state.h"
#include "core/widgets/config_spinner.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>

namespace kelvra {

namespace {
constexpr int kDeskSpinner = 36;
constexpr int kDeskAgendaFlex = 5;
constexpr int kDeskDetailFlex = 4;
} // namespace

// The outer layout has to exist before the closing refresh(), because showState() adds the body to
// it. That call builds the first body without waiting for a notification; with a null controller
// nothing is built.
CalendarDesktopScreen::CalendarDesktopScreen(CalendarController *controller, CalendarReminderToggle onToggleNotification,
                                             TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_toggle(std::move(onToggleNotification)), m_timers(timers)
{
    setAccessibleName(QStringLiteral("Calendário"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_controller)
        connect(m_controller, &CalendarController::changed, this, &CalendarDesktopScreen::refresh);
    refresh();
}

CalendarDesktopScreen::~CalendarDesktopScreen()
{
    // The columns read the controller while they go; they go before it stops notifying.
    delete m_body;
}

void CalendarDesktopScreen::showState(State state)
{
    // m_state starts as spinner, so m_built is what lets a first request for the spinner through;
    // without it that body would not be made.
    if (m_built && state == m_state)
        return;
    m_built = true;
    m_state = state;
    delete m_body;
    // These widgets went with the old body. Nulling them keeps the accessors from returning
    // dangling pointers in states that do not build them.
    m_rail = nullptr;
    m_agenda = nullptr;
    m_detail = nullptr;
    m_error = nullptr;
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *box = new QHBoxLayout(m_body);
    switch (state) {
    case State::spinner: {
        box->setContentsMargins(0, 0, 0, 0);
        auto *spinner = new ConfigSpinner(kDeskSpinner, ui::color::Accent, m_body);
        spinner->setAccessibleName(QStringLiteral("Carregando"));
        box->addWidget(spinner, 0, Qt::AlignCenter);
        break;
    }
    case State::error:
        box->setContentsMargins(0, 0, 0, 0);
        m_error = new CalendarErrorState(
            [c = m_controller] {
                if (c)
                    fireAndForget(c->refresh(), "calendar retry");
            },
            m_body);
        box->addWidget(m_error);
        break;
    case State::columns: {
        box->setContentsMargins(ui::space::Px24, ui::space::Px20, ui::space::Px24, ui::space::Px24);
        box->setSpacing(kColumnGap);
        auto *railPanel = new CalendarPanel(m_body);
        railPanel->setFixedWidth(kRailWidth);
        m_rail = new CalendarFilterRail(m_controller);
        railPanel->setChild(m_rail);
        box->addWidget(railPanel);
        m_agenda = new CalendarAgendaColumn(m_controller, m_toggle, m_timers, m_body);
        // The stretch factors split what the rail leaves: at 1080 px with 24 px side margins, 1080
        // - 48 - 268 - 2 * 20 = 724 px remain, about 402 for the agenda and 322 for the detail,
        // unless a minimum width interferes.
        box->addWidget(m_agenda, kDeskAgendaFlex);
        m_detail = new CalendarDetailColumn(m_controller, m_toggle, m_body);
        box->addWidget(m_detail, kDeskDetailFlex);
        break;
    }
    }
    // A child created after its parent became visible starts hidden, which is the case when the
    // state changes on screen.
    m_body->show();
}

void CalendarDesktopScreen::refresh()
{
    CalendarController *c = m_controller;
    if (!c)
        return;
    // Loading and errors take over only while no events are held, so a reload with events present
    // keeps the columns up.
    if (c->isLoading() && c->events().isEmpty()) {
        showState(State::spinner);
        return;
    }
    if (c->error() && c->events().isEmpty()) {
        showState(State::error);
        return;
    }
    // Taken before showState(), which overwrites both members; afterwards a new build could not be
    // told from a kept one.
    const bool fresh = !m_built || m_state != State::columns;
    showState(State::columns);
    if (fresh)
        return; // the columns read the controller as they are made
    m_rail->refresh();
    m_agenda->refresh();
    m_detail->refresh();
}

} // namespace kelvra

#include "moc_calendar_desktop_screen.cpp"
