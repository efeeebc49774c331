/*
 * Shows the whole month together with the events of the selected day, as a dialog split in two
 * columns on desktop or as a bottom sheet elsewhere. CalendarMonthSheet::show() picks the form;
 * both combine a CalendarMonthGrid with a CalendarMonthDayList on the same controller. The two
 * never talk to each other: a tap in the grid changes the controller, and its changed signal makes
 * the list rebuild. Pressing a row closes the month view first and then opens the event's detail
 * over the same window.
 */
#include "features/screens/calendar/widgets/calendar_month_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/calendar/models/calendar_date_texts.h"
#include "features/screens/calendar/widgets/calendar_month_grid.h"
#include "features/screens/calendar/widgets/event_detail_content.h"
#include "features/screens/calendar/widgets/event_detail_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kMonthDialogGlyph = 0xE2BD; // calendar-range
constexpr char32_t kMonthFreeGlyph = 0xE096;   // coffee
constexpr char32_t kMonthRowChevron = 0xE06F;
constexpr int kMonthDialogWidth = 900;
constexpr int kMonthDialogHeight = 600;
constexpr int kMonthDialogHeaderAllowance = 90; // the dialog's header and divider above the body
constexpr QSize kMonthHandle{36, 4};
constexpr int kMonthRowGap = ui::space::Px8;
constexpr ui::TextStyle kMonthRowTitle{14, ui::FontWeight::Bold, 0, 1.3};
constexpr ui::TextStyle kMonthRowSub{12, ui::FontWeight::Medium};
constexpr ui::TextStyle kMonthHeading{16, ui::FontWeight::Bold};
constexpr ui::TextStyle kMonthFreeText{13, ui::FontWeight::Medium};

// One event of the selected day: type icon, title and olympiad (or type), a chevron.
class CalendarMonthDayRow : public ui::Pressable {
public:
    // The handler may be empty: rebuild() passes none and sets onPressed afterwards, because its
    // handler needs a pointer to the finished row.
    CalendarMonthDayRow(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent)
        : ui::Pressable(parent), m_color(calendarEventTypeColor(event.type()))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(event.title());
        onPressed = std::move(onTap);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px14, ui::space::Px12, ui::space::Px12, ui::space::Px12);
        row->setSpacing(ui::space::Gap);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{calendarEventTypeIcon(event.type()), 20, m_color}, this);
        icon->setFixedSize(22, 22);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        texts->addWidget(new ui::TextBlockView(event.title(), kMonthRowTitle, ui::color::TextPrimary, 2, this));
        // An event without an olympiad shows its type's label instead, so the second line has a
        // source in both cases. The same text serves as the accessible description below.
        const QString sub = event.olympiad() ? event.olympiad()->shortName : calendarEventTypeLabel(event.type());
        texts->addWidget(new ui::TextBlockView(sub, kMonthRowSub, ui::color::TextBody, 1, this));
        row->addLayout(texts, 1);
        auto *chevron = new ui::IconGlyphView(ui::IconGlyph{kMonthRowChevron, 16, ui::color::TextMuted}, this);
        chevron->setFixedSize(16, 16);
        row->addWidget(chevron);
        setAccessibleDescription(sub);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the border's stroke inside the widget, where it would
        // otherwise be cut at the edges.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(isPressed() ? ui::blend(ui::color::Surface, m_color, 0.08) : QColor(ui::color::Surface));
        p.setPen(QPen(ui::withAlpha(m_color, 0.30), ui::space::Hairline));
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    }

private:
    QColor m_color;
};

// A day with nothing on it: a grey cup over "Nada marcado em 5 de março".
class CalendarMonthFreeDay : public QWidget {
public:
    CalendarMonthFreeDay(QDate day, QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(ui::space::Px16, ui::space::Px24, ui::space::Px16, ui::space::Px24);
        column->setSpacing(ui::space::Px8);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{kMonthFreeGlyph, 28, ui::color::TextMuted}, this);
        icon->setFixedSize(30, 30);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *text = new ui::TextBlockView(QStringLiteral("Nada marcado em ") + calendarDayMonth(day), kMonthFreeText,
                                           ui::color::TextMuted, 0, this);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
    }
};

// Closes the month view that holds row, then opens the event's detail, without a bell.
void openFromMonthView(QWidget *row, const CalendarEvent &event, CalendarController *controller)
{
    // The window and the reminder state are read before the route closes, because closing may take
    // the row away and with it the path to its window. Without a controller the reminder counts as
    // off.
    QWidget *window = row->window();
    const bool reminderOn = controller && controller->isNotificationEnabled(event.id());
    // When the row sits in no modal route there is nothing to close, and the detail simply opens
    // on top.
    if (ui::ModalRoute *route = ui::ModalRoute::of(row))
        route->close();
    // The press handler is no coroutine and cannot await the detail, so the task is left to run by
    // itself.
    fireAndForget(EventDetailSheet::show(window, event, reminderOn), "calendar month detail");
}

} // namespace

// The outer column holds a single child, m_content, which rebuild() replaces as a whole. The
// signal is connected only when there is a controller, but the first rebuild() runs either way, so
// the list is never left blank.
CalendarMonthDayList::CalendarMonthDayList(CalendarController *controller, bool withHeading, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_withHeading(withHeading), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (controller)
        connect(controller, &CalendarController::changed, this, &CalendarMonthDayList::rebuild);
    rebuild();
}

QStringList CalendarMonthDayList::rowTitles() const
{
    // Searches for the base class because CalendarMonthDayRow has no Q_OBJECT of its own. Each
    // row's accessible name is its event's title; another Pressable placed in the content would be
    // listed here too.
    QStringList titles;
    if (m_content)
        for (const QWidget *row : m_content->findChildren<ui::Pressable *>())
            titles << row->accessibleName();
    return titles;
}

// Throws away the old content and builds the selected day anew: optional heading, then one row per
// event or the free-day note. Without a controller the day is today and the event list is empty,
// so the note appears.
void CalendarMonthDayList::rebuild()
{
    // Deleted at once rather than later: Qt takes a deleted widget out of its layout, so the old
    // and the new content never share the column.
    delete m_content;
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMonthRowGap);
    const QDate day = m_controller ? StudyDay::dayOf(m_controller->selectedDay()) : StudyDay::today();
    // Stored even when no heading is shown, so it always names the day the rows belong to.
    m_heading = calendarWeekdayHeading(day);
    if (m_withHeading) {
        column->addWidget(new ui::TextBlockView(m_heading, kMonthHeading, ui::color::TextPrimary, 1, m_content));
        column->addSpacing(ui::space::Px4);
    }
    const QList<CalendarEvent> events =
        m_controller ? m_controller->getEventsForDay(QDateTime(day, QTime(0, 0))) : QList<CalendarEvent>{};
    // The handlers keep a guarded pointer, so a press after the controller is gone passes null on
    // to openFromMonthView().
    QPointer<CalendarController> controller(m_controller);
    for (const CalendarEvent &event : events) {
        auto *row = new CalendarMonthDayRow(event, {}, m_content);
        QPointer<QWidget> guard(row);
        // The event is captured by value because the list it comes from is local to this method.
        // The guard covers the row, which the next rebuild() destroys.
        row->onPressed = [guard, event, controller] {
            if (guard)
                openFromMonthView(guard, event, controller);
        };
        column->addWidget(row);
    }
    // With a heading, one stretch above the note and one below it centre it in the space under the
    // heading. Without one, the note stays at the top, held there by the single stretch that
    // follows.
    if (events.isEmpty()) {
        if (m_withHeading)
            column->addStretch(1);
        column->addWidget(new CalendarMonthFreeDay(day, m_content));
        if (m_withHeading)
            column->addStretch(1);
    }
    // Skipped only for an empty day with a heading, which already has its two stretches; a third
    // would push the note above the middle. In the other cases it keeps the rows at their own
    // height at the top.
    if (!m_withHeading || !events.isEmpty())
        column->addStretch(1);
    m_column->addWidget(m_content);
    // A child created while its parent is already on screen starts hidden; show() brings it up now
    // instead of waiting for the layout.
    m_content->show();
    updateGeometry();
}

// Stacks the grid over the scrolling list. The list gets no heading here, unlike in the dialog,
// and the top margin leaves room for the handle that paintEvent draws.
CalendarMonthSheet::CalendarMonthSheet(CalendarController *controller, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px16, ui::space::Px24, ui::space::Px16, ui::space::Px16);
    column->setSpacing(ui::space::Px12);
    m_grid = new CalendarMonthGrid(controller, this);
    column->addWidget(m_grid);
    column->addWidget(calendarHairline(Qt::Horizontal, this));
    QScrollArea *scroll = calendarScrollArea(this);
    m_list = new CalendarMonthDayList(controller, false, scroll);
    m_list->setAutoFillBackground(false);
    scroll->setWidget(m_list);
    // The list takes the height the grid leaves over; the minimum keeps a strip of it visible when
    // the sheet is short.
    scroll->setMinimumHeight(120);
    column->addWidget(scroll, 1);
    setAccessibleName(QStringLiteral("O mês inteiro"));
}

void CalendarMonthSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const qreal k = ui::radius::Sheet;
    const QRectF r(rect());
    // The shape runs one corner radius past the bottom edge, so the lower corners are rounded
    // outside the widget and only the top ones look round.
    shape.addRoundedRect(r.adjusted(0, 0, 0, k), k, k);
    p.fillPath(shape, QColor(ui::color::PageBackground));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Outline));
    // Centred by hand: on a sheet 400 px wide the 36 px handle starts at x = 182.
    p.drawRoundedRect(QRectF((width() - kMonthHandle.width()) / 2.0, ui::space::Px10, kMonthHandle.width(), kMonthHandle.height()),
                      ui::radius::Handle, ui::radius::Handle);
}

// Month on the left, selected day on the right, each in its own scroll area, so a long day scrolls
// without moving the grid. The dialog's own scrolling is switched off in show() to match.
CalendarMonthDialogBody::CalendarMonthDialogBody(CalendarController *controller, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QScrollArea *left = calendarScrollArea(this);
    auto *leftBody = new QWidget(left);
    auto *leftColumn = new QVBoxLayout(leftBody);
    leftColumn->setContentsMargins(ui::space::Px20, ui::space::Px12, ui::space::Px20, ui::space::Px16);
    m_grid = new CalendarMonthGrid(controller, leftBody);
    leftColumn->addWidget(m_grid);
    leftColumn->addStretch(1);
    left->setWidget(leftBody);
    // The factors 11 and 9 split the width 55 to 45: in a body 900 px wide, about 495 px for the
    // month and 405 for the day.
    row->addWidget(left, 11);

    row->addWidget(calendarHairline(Qt::Vertical, this));

    QScrollArea *right = calendarScrollArea(this);
    auto *rightBody = new QWidget(right);
    auto *rightColumn = new QVBoxLayout(rightBody);
    rightColumn->setContentsMargins(ui::space::Px20, ui::space::Px20, ui::space::Px20, ui::space::Px20);
    m_list = new CalendarMonthDayList(controller, true, rightBody);
    // The list gets all the height of the column, which gives its stretches the room to centre the
    // free-day note.
    rightColumn->addWidget(m_list, 1);
    right->setWidget(rightBody);
    row->addWidget(right, 9);
}

// Does nothing without a context widget or a controller. Otherwise the coroutine ends only after
// the awaited dialog or sheet call has finished, so a caller can await it. The controller is
// passed on as a plain pointer and must be alive when the widgets are built.
QCoro::Task<> CalendarMonthSheet::show(QWidget *context, CalendarController *controller)
{
    if (!context || !controller)
        co_return;
    if (DesktopDialog::applies(context)) {
        // A named builder: GCC 12 may destroy a lambda temporary turned into a
        // std::function inside a co_await twice.
        std::function<QWidget *()> builder = [controller] {
            DesktopDialogOptions options;
            options.icon = kMonthDialogGlyph;
            options.accent = ui::color::Accent;
            options.title = QStringLiteral("O mês inteiro");
            options.subtitle = QStringLiteral("Clique num dia para ver o que está marcado.");
            options.maxWidth = kMonthDialogWidth;
            options.maxHeight = kMonthDialogHeight;
            // Must stay off: the body brings two scroll areas of its own, and an outer one would
            // compete with them.
            options.scrollable = false;
            options.bodyPadding = QMargins();
            options.background = QColor(ui::color::PageBackground);
            auto *body = new CalendarMonthDialogBody(controller);
            // 600 less 90 gives 510 px. Scroll areas ask for little height by themselves, so
            // without this minimum the dialog could shrink well below its intended size.
            body->setMinimumHeight(kMonthDialogHeight - kMonthDialogHeaderAllowance);
            options.body = body;
            return static_cast<QWidget *>(new DesktopDialog(std::move(options)));
        };
        co_await DesktopDialog::show(context, std::move(builder));
        co_return;
    }
    auto *sheet = new CalendarMonthSheet(controller);
    ui::SheetOptions options;
    options.maxHeightFraction = CalendarMonthSheet::kMaxHeightShare;
    options.draggable = true;
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet, options);
    QCoro::Task<QVariant> result = route->result();
    // The result's value is not used; awaiting it only keeps the coroutine open until the route
    // delivers it.
    co_await std::move(result);
}

} // namespace kelvra

#include "moc_calendar_month_sheet.cpp"
