/*
 * Connects the kit's month grid to the calendar controller and gives its days their look. The
 * constructor hands the grid callbacks that read the controller: which day is selected, which cell
 * to draw and which markers go with it. Taps and page turns travel the other way, into selectDay
 * and onPageChanged. When the controller reports a change, follow() passes on the focused day. The
 * callbacks hold a guarded pointer, so without a controller the grid selects and marks nothing and
 * ignores taps.
 */
#include "features/screens/calendar/widgets/calendar_month_grid.h"

#include "features/screens/calendar/models/calendar_date_texts.h"
#include "features/screens/calendar/widgets/calendar_event_markers.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/animation.h"
#include "platform/ui/month_grid.h"

#include <QBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {

constexpr int kGridDayRow = 58;
constexpr int kGridWeekdayRow = 34;
constexpr int kGridCellMargin = ui::space::Px3;
constexpr int kGridDotBand = ui::space::Px10; // the dots sit in it, 4 px above the cell's edge
constexpr ui::Rgba kGridWeekend = ui::color::Danger;
constexpr ui::Rgba kGridSelectedFrom = ui::color::Accent;
constexpr ui::Rgba kGridSelectedTo = ui::color::AccentLight;
constexpr auto kGridHoverFade = ui::duration::Ms160;
constexpr ui::TextStyle kGridDayBold{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kGridDaySemi{14, ui::FontWeight::SemiBold};

// Both cell classes paint only a number, so this full heading is what a screen reader gets as the
// cell's name.
QString gridDayName(QDate day)
{
    return calendarWeekdayHeading(day);
}

// The day's disc: the cell less its margin and the band of dots along its bottom.
QRectF gridDisc(const QRect &cell)
{
    // Only the bottom gives up the dot band, which lifts the disc above the cell's middle. A cell
    // 60 px wide and 58 high keeps 54 by 42 after the 3 px margins and the 10 px band, so the disc
    // is 42 across and centred at y = 24, not 29.
    const QRectF box = QRectF(cell).adjusted(kGridCellMargin, kGridCellMargin, -kGridCellMargin,
                                             -kGridCellMargin - kGridDotBand);
    const qreal side = std::min(box.width(), box.height());
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}

// A selected day (purple gradient disc, white bold number) or today (tinted ring, bold
// number, red on the weekend).
class CalendarDayCell : public QWidget {
public:
    // With selected false the cell stands for today: dayBuilder creates it for no other unselected
    // day.
    CalendarDayCell(const ui::MonthGridDay &day, bool selected, QWidget *parent)
        : QWidget(parent), m_day(day), m_selected(selected)
    {
        ui::setAccessibleRole(this, QAccessible::Cell);
        ui::setAccessibleSelected(this, selected);
        setAccessibleName(gridDayName(day.date));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = gridDisc(rect());
        QColor number = m_day.weekend ? QColor(kGridWeekend) : QColor(ui::color::TextPrimary);
        if (m_selected) {
            QLinearGradient g(disc.topLeft(), disc.topRight());
            g.setColorAt(0, kGridSelectedFrom);
            g.setColorAt(1, kGridSelectedTo);
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            // On the gradient the weekend red picked above is dropped, so a selected weekend day
            // has the same number colour as a weekday.
            number = ui::color::TextPrimary;
        } else {
            p.setBrush(ui::withAlpha(kGridSelectedFrom, 0.12));
            p.setPen(QPen(ui::withAlpha(kGridSelectedFrom, 0.45), 1.2));
        }
        // Half of the 1.2 px pen falls outside the ellipse's outline; the 0.6 inset keeps the
        // whole ring within the disc.
        p.drawEllipse(disc.adjusted(0.6, 0.6, -0.6, -0.6));
        p.setFont(ui::font(kGridDayBold));
        p.setPen(number);
        p.drawText(disc, Qt::AlignCenter, QString::number(m_day.date.day()));
    }

private:
    ui::MonthGridDay m_day;
    bool m_selected;
};

// An ordinary day: semi-bold number (red on the weekend, grey when outside the range) and
// a faint disc fading in while the pointer is over it.
class CalendarHoverDayCell : public QWidget {
public:
    CalendarHoverDayCell(const ui::MonthGridDay &day, QWidget *parent) : QWidget(parent), m_day(day)
    {
        setAttribute(Qt::WA_Hover);
        if (!day.disabled)
            setCursor(Qt::PointingHandCursor);
        ui::setAccessibleRole(this, QAccessible::Cell);
        setAccessibleName(gridDayName(day.date));
    }

protected:
    void enterEvent(QEnterEvent *) override { setHovering(true); }
    void leaveEvent(QEvent *) override { setHovering(false); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = gridDisc(rect());
        if (m_hover.value() > 0) {
            p.setPen(Qt::NoPen);
            // The opacity follows the fade: 0.03 half way, 0.06 when the pointer has rested on the
            // day.
            p.setBrush(ui::withAlpha(ui::color::TextPrimary, 0.06 * m_hover.value()));
            p.drawEllipse(disc);
        }
        QColor number = m_day.weekend ? QColor(kGridWeekend) : QColor(ui::color::TextPrimary);
        // Fades whichever colour was picked, so a disabled weekend day stays faintly red.
        if (m_day.disabled)
            number = ui::withAlpha(number, 0.3);
        p.setFont(ui::font(kGridDaySemi));
        p.setPen(number);
        p.drawText(disc, Qt::AlignCenter, QString::number(m_day.date.day()));
    }

private:
    // Starts a fade only when the state really changes. A disabled day returns before anything is
    // stored, so its value stays 0 and paintEvent draws no disc. The animation calls update() so
    // that each new value gets painted.
    void setHovering(bool hovering)
    {
        if (hovering == m_hovering || m_day.disabled)
            return;
        m_hovering = hovering;
        m_hover.animateTo([this] { update(); }, hovering ? 1 : 0, kGridHoverFade);
    }

    ui::MonthGridDay m_day;
    bool m_hovering = false;
    ui::ValueAnimation m_hover{0};
};

} // namespace

CalendarMonthGrid::CalendarMonthGrid(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    // The range is fixed here and follow() does not move it: a controller year of 2025 gives 1
    // January 2025 to 31 December 2026. Without a controller the current study year is used.
    const int year = controller ? controller->year() : StudyDay::today().year();
    ui::MonthGridOptions options{.firstDay = QDate(year, 1, 1),
                                 .lastDay = QDate(year + 1, 12, 31),
                                 .weekdayRowHeight = kGridWeekdayRow,
                                 .dayRowHeight = kGridDayRow,
                                 .weekdayColor = ui::color::TextBody,
                                 .weekendColor = kGridWeekend,
                                 .title = [](QDate month) { return calendarMonthYear(month); },
                                 .weekday = [](int dow) { return calendarWeekdayAbbreviation(dow); }};
    m_grid = new ui::MonthGrid(std::move(options), this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_grid);

    // The lambdas stay in the grid and may run after the controller is gone; the QPointer then
    // reads null and each of them does nothing.
    QPointer<CalendarController> c(controller);
    m_grid->today = [] { return StudyDay::today(); };
    m_grid->isSelected = [c](QDate day) { return c && StudyDay::dayOf(c->selectedDay()) == day; };
    // The order matters: a day that is both selected and today must get the gradient disc, so
    // selected is tested first.
    m_grid->dayBuilder = [](const ui::MonthGridDay &day, QWidget *parent) -> QWidget * {
        if (day.selected)
            return new CalendarDayCell(day, true, parent);
        if (day.today)
            return new CalendarDayCell(day, false, parent);
        return new CalendarHoverDayCell(day, parent);
    };
    m_grid->markerBuilder = [c](QDate day, QWidget *parent) -> QWidget * {
        if (!c)
            return nullptr;
        // The controller takes a QDateTime, so a day is passed as its midnight; returning null for
        // an empty list leaves the day without a marker widget.
        const QList<CalendarEvent> events = c->getEventsForDay(QDateTime(day, QTime(0, 0)));
        return events.isEmpty() ? nullptr : new CalendarEventMarkers(events, parent);
    };
    m_grid->onDaySelected = [c](QDate selected, QDate focused) {
        if (c)
            c->selectDay(QDateTime(selected, QTime(0, 0)), QDateTime(focused, QTime(0, 0)));
    };
    m_grid->onPageChanged = [c](QDate focused) {
        if (c)
            c->onPageChanged(QDateTime(focused, QTime(0, 0)));
    };
    if (controller)
        connect(controller, &CalendarController::changed, this, &CalendarMonthGrid::follow);
    // Runs last, when the callbacks are already in place for whatever the grid builds on the first
    // focus.
    follow();
}

// Passes on the focused day only; selection and markers are not pushed but read through the
// constructor's callbacks. updateGeometry() makes the parent layout ask for the height again,
// since another month may need a different one.
void CalendarMonthGrid::follow()
{
    if (!m_controller)
        return;
    m_grid->setFocusedDay(StudyDay::dayOf(m_controller->focusedDay()));
    updateGeometry();
}

// The grid is alone in a layout without margins, so its height is this widget's height too. A
// margin or a second widget in the column would have to be added here and in sizeHint().
int CalendarMonthGrid::heightForWidth(int width) const
{
    return m_grid->heightForWidth(width);
}

QSize CalendarMonthGrid::sizeHint() const
{
    return m_grid->sizeHint();
}

} // namespace kelvra

#include "moc_calendar_month_grid.cpp"
