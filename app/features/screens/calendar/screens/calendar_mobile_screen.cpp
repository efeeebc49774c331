/*
 * Runs the phone calendar as one body at a time: a skeleton, an error block, or a virtual list
 * whose header carries the countdown, reminder nudge, closing strip and filter rails above the
 * agenda rows. Controller notifications reach refresh(), which picks the state, and
 * refreshContent() then updates an existing list in place. The rows come from m_source, which this
 * screen owns and the list only borrows, so the list is detached before the source is replaced or
 * destroyed. Taps on the countdown, the strip and the rows meet in open(), which shows the detail
 * sheet.
 */
#include "features/screens/calendar/screens/calendar_mobile_screen.h"

#include "features/screens/calendar/screens/calendar_desktop_columns.h"
#include "features/screens/calendar/screens/calendar_mobile_parts.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "features/screens/calendar/widgets/calendar_error_state.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "features/screens/calendar/widgets/calendar_olympiad_rail.h"
#include "features/screens/calendar/widgets/calendar_reminder_nudge.h"
#include "features/screens/calendar/widgets/calendar_type_rail.h"
#include "features/screens/calendar/widgets/event_detail_sheet.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <cmath>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr char32_t kMobileClosingHeader = 0xE0D2;
constexpr char32_t kMobileAgendaHeader = 0xE29A;
constexpr ui::TextStyle kMobileHeaderText{15, ui::FontWeight::Bold};
constexpr auto kMobileCountdownFade = 320ms;
constexpr auto kMobileCountdownSlide = 380ms;
constexpr int kMobileListEnd = 40;
constexpr int kCalMobilePad = ui::space::Px16;

// The entrance lasts as long as the slide, 380 ms, so progress is rescaled to finish the fade at
// 320 ms, about t = 0.84, and then eased out cubically. At t = 0.5, 190 ms in, f is 0.594 and the
// result about 0.93.
qreal mobileCountdownFade(qreal t)
{
    const qreal f = std::min<qreal>(1, t * qreal(kMobileCountdownSlide.count()) / qreal(kMobileCountdownFade.count()));
    return 1 - std::pow(1 - f, 3);
}

// A section title: a 16 px icon and the bold title, both in the colour (light grey icon
// and white title without one).
QWidget *mobileHeader(char32_t icon, const QString &title, std::optional<QColor> color, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px8);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, 16, color.value_or(QColor(ui::color::TextBody))}, header));
    row->addWidget(new ui::TextBlockView(title, kMobileHeaderText, color.value_or(QColor(ui::color::TextPrimary)), 1, header), 1);
    header->setAccessibleName(title);
    return header;
}

// A box of its own around a view, so that hiding the box takes the view's place away.
QWidget *mobileWrap(QWidget *child, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    return box;
}

} // namespace

void calendarOpenEventDetail(QWidget *context, CalendarController *controller, const CalendarEvent &event,
                             const CalendarReminderToggle &toggle)
{
    if (!context)
        return;
    system::Haptics::current().selectionClick();
    // Read once, as the sheet opens; without a controller the reminder counts as off.
    const bool on = controller && controller->isNotificationEnabled(event.id());
    // Stays empty when there is no toggle, so the sheet does not get a callable that would throw
    // on an empty std::function. The event is captured by value because the caller's reference may
    // end before the sheet does.
    std::function<void()> onToggle;
    if (toggle)
        onToggle = [toggle, event] { toggle(event); };
    fireAndForget(EventDetailSheet::show(context, event, on, std::move(onToggle), controller), "calendar detail");
}

CalendarMobileScreen::CalendarMobileScreen(CalendarController *controller, CalendarReminderToggle onToggleNotification,
                                           TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_toggle(std::move(onToggleNotification)), m_timers(timers)
{
    setAccessibleName(QStringLiteral("Calendário"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_controller)
        connect(m_controller, &CalendarController::changed, this, &CalendarMobileScreen::refresh);
    refresh();
}

CalendarMobileScreen::~CalendarMobileScreen()
{
    // The list reads the source and the views the controller while they go.
    if (m_list)
        m_list->setSource(nullptr);
    delete m_body;
}

void CalendarMobileScreen::open(const CalendarEvent &event)
{
    calendarOpenEventDetail(this, m_controller, event, m_toggle);
}

void CalendarMobileScreen::showState(State state)
{
    // m_built lets the first call through even if m_state already holds the requested value.
    if (m_built && state == m_state)
        return;
    m_built = true;
    m_state = state;
    // In the content state m_body is the list itself, so it lets go of the source before being
    // deleted. The source stays in m_source until the next buildContent() replaces it.
    if (m_list)
        m_list->setSource(nullptr);
    delete m_body;
    m_body = nullptr;
    m_list = nullptr;
    m_pull = nullptr;
    m_header = nullptr;
    m_countdown = nullptr;
    m_nudge = nullptr;
    m_stripBlock = nullptr;
    m_strip = nullptr;
    m_noMatch = nullptr;
    m_error = nullptr;
    switch (state) {
    case State::skeleton:
        m_body = new CalendarMobileSkeleton(this);
        break;
    case State::error:
        m_error = new CalendarErrorState(
            [c = m_controller] {
                if (c)
                    fireAndForget(c->refresh(), "calendar retry");
            },
            this);
        m_body = m_error;
        break;
    case State::content:
        buildContent();
        break;
    }
    layout()->addWidget(m_body);
    m_body->show();
}

void CalendarMobileScreen::buildContent()
{
    // This assignment destroys the previous source, which relies on showState() having detached
    // the old list.
    m_source = std::make_unique<CalendarAgendaSource>(
        m_controller,
        [self = QPointer<CalendarMobileScreen>(this)](const CalendarEvent &e) {
            if (self)
                self->open(e);
        },
        m_toggle, true);
    auto *list = new ui::VirtualList(this);
    list->setFrameShape(QFrame::NoFrame);
    list->setAccessibleName(QStringLiteral("Agenda"));
    list->setRowSpacing(ui::space::Px10);
    list->setContentMargins(QMargins(kCalMobilePad, 0, kCalMobilePad, 0));
    m_body = list;
    m_list = list;

    m_header = new QWidget;
    auto *column = new QVBoxLayout(m_header);
    column->setContentsMargins(0, ui::space::Px16, 0, ui::space::Px8);
    column->setSpacing(ui::space::Px14);
    m_nudge = new CalendarReminderNudge(m_controller, std::nullopt, {}, m_header);
    column->addWidget(mobileWrap(m_nudge, m_header));
    m_stripBlock = new QWidget(m_header);
    auto *stripColumn = new QVBoxLayout(m_stripBlock);
    stripColumn->setContentsMargins(0, 0, 0, 0);
    stripColumn->setSpacing(ui::space::Px10);
    stripColumn->addWidget(mobileHeader(kMobileClosingHeader, QStringLiteral("Fecha essa semana"), QColor(ui::color::Warning), m_stripBlock));
    m_strip = new CalendarClosingStrip([self = QPointer<CalendarMobileScreen>(this)](const CalendarEvent &e) {
        if (self)
            self->open(e);
    });
    stripColumn->addWidget(mobileWrap(m_strip, m_stripBlock));
    column->addWidget(m_stripBlock);
    column->addWidget(mobileHeader(kMobileAgendaHeader, QStringLiteral("A agenda inteira"), std::nullopt, m_header));
    column->addWidget(mobileWrap(new CalendarTypeRail(m_controller), m_header));
    column->addWidget(mobileWrap(new CalendarOlympiadRail(m_controller), m_header));
    list->setHeader(m_header);
    m_pull = ui::PullToRefresh::attach(list, [c = m_controller]() -> QCoro::Task<> {
        if (c)
            co_await c->refresh();
    });
    // The order matters: entrances are armed and refreshContent() fills the source before the list
    // receives it, so the list starts with complete rows. Since the source is not attached yet,
    // refreshContent() sends no row updates during this pass.
    m_source->armEntrances();
    refreshContent();
    list->setSource(m_source.get());
}

void CalendarMobileScreen::refreshContent()
{
    CalendarController *c = m_controller;
    if (!c || !m_list)
        return;
    // The next exam has priority, with nextEvent() as the fallback. The countdown and the nudge
    // share the result; with neither available, the countdown is removed and the nudge receives an
    // empty optional.
    std::optional<CalendarEvent> next = c->nextExam();
    if (!next)
        next = c->nextEvent();
    // The cast depends on buildContent() giving the header a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_header->layout());
    if (next) {
        const CalendarEvent event = *next;
        auto tap = [self = QPointer<CalendarMobileScreen>(this), event] {
            if (self)
                self->open(event);
        };
        // Built only when missing and otherwise updated in place, so the entrance plays when the
        // countdown appears and not at each notification.
        if (!m_countdown) {
            m_countdown = new CalendarLiveCountdown(event, tap, true, m_timers);
            m_countdown->setAccessibleName(QStringLiteral("Contagem regressiva"));
            QWidget *box = mobileWrap(m_countdown, m_header);
            box->setObjectName(QStringLiteral("calendarCountdownBox"));
            // Index 0 puts the box above the nudge, although the rest of the header was built
            // earlier.
            column->insertWidget(0, box);
            QEasingCurve fade;
            // setCustomType() takes a plain function pointer, so the curve has to be a function
            // without captures.
            fade.setCustomType(mobileCountdownFade);
            ui::EntranceEffect::play(box, {.duration = kMobileCountdownSlide,
                                           .curve = QEasingCurve::OutCubic,
                                           .fadeCurve = fade,
                                           .fadeFrom = 0,
                                           .slideFromFraction = QPointF(0, 0.06)});
        } else {
            m_countdown->setEvent(event);
            // The tap holds its own copy of the event, so it is replaced along with it; otherwise
            // the countdown would show one event and open another.
            m_countdown->setOnTap(tap);
        }
    } else if (m_countdown) {
        // Deletes the wrapping box and the countdown with it; removing only the countdown would
        // leave an empty box, and its spacing, in the header.
        delete m_countdown->parentWidget();
    }
    std::function<void()> accept;
    if (next && m_toggle)
        accept = [toggle = m_toggle, event = *next] { toggle(event); };
    m_nudge->update(next, std::move(accept));
    // Visibility is read after update(), which settles what the nudge shows for this event.
    m_nudge->parentWidget()->setVisible(m_nudge->shown() != CalendarReminderNudge::Shown::nothing);

    const QList<CalendarEvent> open = c->openInscriptions();
    // Hides the whole block, so the section title does not stay behind above an empty strip.
    m_stripBlock->setVisible(!open.isEmpty());
    m_strip->setEvents(open);

    const QList<CalendarEvent> upcoming = c->upcomingEvents();
    const bool changed = m_source->update(upcoming);
    if (upcoming.isEmpty()) {
        if (!m_noMatch) {
            m_noMatch = new CalendarNoMatch(true, [c = QPointer<CalendarController>(c)] {
                // Clearing the filters can notify at once and come back here to replace the footer
                // while its button is still handling the tap. Queuing it lets the press finish
                // first, and the controller is checked again on delivery because it may be gone by
                // then.
                QMetaObject::invokeMethod(qApp, [c] {
                    if (c)
                        c->clearFilters();
                }, Qt::QueuedConnection);
            });
            m_list->setFooter(m_noMatch);
        }
    } else if (m_noMatch || !m_list->footer()) {
        // Reached when rows return after the empty block, or when the list has no footer yet. A
        // spacer already in place is kept, so ordinary refreshes do not replace the footer.
        m_noMatch = nullptr;
        auto *end = new QWidget;
        end->setFixedHeight(kMobileListEnd);
        m_list->setFooter(end);
    }
    if (m_list->source() != m_source.get())
        return;
    // A reset is kept for changed ids or order. When only a selection or a bell differs, the live
    // rows are updated and stay in place.
    if (changed)
        m_list->rowsReset();
    else
        m_source->refreshLive(m_list);
}

void CalendarMobileScreen::refresh()
{
    CalendarController *c = m_controller;
    if (!c)
        return;
    // Loading is tested before the error, so a retry without events shows the skeleton even if the
    // earlier error is still set. With events held, neither state replaces the list.
    if (c->isLoading() && c->events().isEmpty()) {
        showState(State::skeleton);
        return;
    }
    if (c->error() && !c->hasEvents()) {
        showState(State::error);
        return;
    }
    // Taken before showState() changes both members. A fresh build has already run
    // refreshContent() inside buildContent(), so a second pass is skipped.
    const bool fresh = !m_built || m_state != State::content;
    showState(State::content);
    if (!fresh)
        refreshContent();
}

} // namespace kelvra

#include "moc_calendar_mobile_screen.cpp"
