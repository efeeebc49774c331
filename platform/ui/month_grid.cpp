/*
 * Shows one month at a time and lets the user page and pick days. m_focused decides the month:
 * setFocusedDay() clamps it to the range, then rebuild() deletes and remakes the day and marker
 * widgets, which placeCells() lays over the rectangles from dayRect(). Title, weekday names and
 * chevrons are painted, not built as widgets. A press is only recorded; the release decides
 * between swipe, chevron and day tap. The constructor builds no cells, so callers set the
 * callbacks first and then call setFocusedDay() or rebuild().
 */
#include "platform/ui/month_grid.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace kelvra::ui {

namespace {
constexpr int kMonthGridChevronBox = 40;
} // namespace

MonthGrid::MonthGrid(MonthGridOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on how many weeks the month spans, so layouts have to ask
    // heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleRole(this, QAccessible::Table);
    m_focused = m_options.firstDay.isValid() ? m_options.firstDay : QDate::currentDate();
}

void MonthGrid::setFocusedDay(QDate day)
{
    if (!day.isValid())
        return;
    if (m_options.firstDay.isValid() && day < m_options.firstDay)
        day = m_options.firstDay;
    if (m_options.lastDay.isValid() && day > m_options.lastDay)
        day = m_options.lastDay;
    // Compared before m_focused is overwritten. Another month may have another number of weeks, so
    // the layout must ask for the height again.
    const bool monthChanged = day.year() != m_focused.year() || day.month() != m_focused.month();
    m_focused = day;
    if (monthChanged)
        updateGeometry();
    rebuild();
}

bool MonthGrid::canPage(int delta) const
{
    const QDate target = shownMonth().addMonths(delta);
    // target is the first of a month, so this compares that month's last day. With firstDay on 20
    // March, March stays reachable because the 31st is not before the 20th.
    if (m_options.firstDay.isValid() && target.addMonths(1).addDays(-1) < m_options.firstDay)
        return false;
    if (m_options.lastDay.isValid() && target > m_options.lastDay)
        return false;
    return true;
}

bool MonthGrid::page(int delta)
{
    if (delta == 0 || !canPage(delta))
        return false;
    QDate target = shownMonth().addMonths(delta);
    // Paging back from April with firstDay on 20 March focuses the 20th, not the 1st. The upper
    // end needs no such step, as canPage() has refused a target after lastDay.
    if (m_options.firstDay.isValid() && target < m_options.firstDay)
        target = m_options.firstDay;
    setFocusedDay(target);
    // Runs after the cells are rebuilt, and only for paging: setFocusedDay() does not report, so a
    // handler may call it without looping.
    if (onPageChanged)
        onPageChanged(m_focused);
    return true;
}

int MonthGrid::leadingBlanks() const
{
    // Adding 7 keeps the dividend from going negative. A month starting on Friday (5) with Monday
    // (1) first gives 11 % 7 = 4 blanks; one starting on Monday with Sunday (7) first gives 1.
    return (shownMonth().dayOfWeek() - m_options.firstWeekday + 7) % 7;
}

int MonthGrid::weekCount() const
{
    // Division rounded up: 4 blanks and 31 days give 41 / 7 = 5 rows, 5 blanks and 31 days give 42
    // / 7 = 6.
    return (leadingBlanks() + shownMonth().daysInMonth() + 6) / 7;
}

int MonthGrid::heightForWidth(int) const
{
    return m_options.headerHeight + m_options.weekdayRowHeight + weekCount() * m_options.dayRowHeight;
}

QSize MonthGrid::sizeHint() const
{
    return {7 * 48, heightForWidth(0)};
}

QSize MonthGrid::minimumSizeHint() const
{
    return {7 * 32, heightForWidth(0)};
}

QRect MonthGrid::dayRect(QDate day) const
{
    if (day.year() != m_focused.year() || day.month() != m_focused.month())
        return {};
    const int index = leadingBlanks() + day.day() - 1;
    const int row = index / 7;
    const int col = index % 7;
    const int top = m_options.headerHeight + m_options.weekdayRowHeight + row * m_options.dayRowHeight;
    // Both edges come from the same formula, so neighbouring columns meet without gaps and the
    // rounding is spread out: a width of 100 gives edges at 0, 14, 28, 42, 57, 71, 85 and 100.
    const int left = width() * col / 7;
    const int right = width() * (col + 1) / 7;
    return {left, top, right - left, m_options.dayRowHeight};
}

QRect MonthGrid::previousRect() const
{
    return {0, (m_options.headerHeight - kMonthGridChevronBox) / 2, kMonthGridChevronBox, kMonthGridChevronBox};
}

QRect MonthGrid::nextRect() const
{
    return {width() - kMonthGridChevronBox, (m_options.headerHeight - kMonthGridChevronBox) / 2, kMonthGridChevronBox,
            kMonthGridChevronBox};
}

QDate MonthGrid::dayAt(QPoint pos) const
{
    const int top = m_options.headerHeight + m_options.weekdayRowHeight;
    if (pos.y() < top || width() <= 0)
        return {};
    const int row = (pos.y() - top) / m_options.dayRowHeight;
    // An x at or past the right edge would give column 7 or more; the clamp keeps it in the last
    // one.
    const int col = std::clamp(pos.x() * 7 / width(), 0, 6);
    // Undoes the index arithmetic of dayRect(). With 4 blanks, row 0 and column 4 give day 1,
    // while column 3 gives 0, a blank with no date.
    const int day = row * 7 + col - leadingBlanks() + 1;
    if (day < 1 || day > shownMonth().daysInMonth())
        return {};
    return QDate(m_focused.year(), m_focused.month(), day);
}

void MonthGrid::rebuild()
{
    // Deletion is immediate, so pointers obtained from cell() or marker() do not survive a
    // rebuild. A cell already deleted elsewhere reads as null here, and deleting null does
    // nothing.
    for (const QPointer<QWidget> &w : std::as_const(m_cells))
        delete w.data();
    for (const QPointer<QWidget> &w : std::as_const(m_markers))
        delete w.data();
    m_cells.clear();
    m_markers.clear();
    const QDate first = shownMonth();
    // Without a today callback this stays an invalid date, which equals no day of the month.
    const QDate now = today ? today() : QDate();
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate date(first.year(), first.month(), d);
        const bool disabled = (m_options.firstDay.isValid() && date < m_options.firstDay) ||
                              (m_options.lastDay.isValid() && date > m_options.lastDay);
        // isSelected is not asked about disabled days, so they are never handed to the builder as
        // selected.
        const MonthGridDay day{date, !disabled && isSelected && isSelected(date), date == now, disabled,
                               m_options.weekendDays.contains(date.dayOfWeek())};
        if (dayBuilder) {
            if (QWidget *cell = dayBuilder(day, this))
                m_cells.insert(date, cell);
        }
        if (!disabled && markerBuilder) {
            if (QWidget *marker = markerBuilder(date, this)) {
                // The marker lies over the bottom of the day's rectangle and must not take the
                // presses meant for the day.
                marker->setAttribute(Qt::WA_TransparentForMouseEvents);
                m_markers.insert(date, marker);
            }
        }
    }
    // Placed before being shown, so that no cell appears at its default geometry first. Children
    // added to a visible parent stay hidden until show() is called.
    placeCells();
    for (const QPointer<QWidget> &w : std::as_const(m_cells))
        if (w)
            w->show();
    for (const QPointer<QWidget> &w : std::as_const(m_markers))
        if (w) {
            w->show();
            w->raise();
        }
    const QString title = m_options.title ? m_options.title(first) : first.toString(QStringLiteral("MM/yyyy"));
    setAccessibleName(title);
    update();
}

void MonthGrid::placeCells()
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (it.value())
            it.value()->setGeometry(dayRect(it.key()));
    for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it) {
        if (!it.value())
            continue;
        const QRect r = dayRect(it.key());
        const int h = std::min(r.height(), it.value()->sizeHint().height());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a rectangle at
        // 86 with height 58, bottom() is 143 and a marker 10 high starts at 134.
        it.value()->setGeometry(r.left(), r.bottom() + 1 - h, r.width(), h);
    }
}

void MonthGrid::resizeEvent(QResizeEvent *)
{
    placeCells();
}

void MonthGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QDate first = shownMonth();
    p.setFont(ui::font(m_options.titleStyle));
    p.setPen(m_options.chevronColor);
    const QString title = m_options.title ? m_options.title(first) : first.toString(QStringLiteral("MM/yyyy"));
    p.drawText(QRect(0, 0, width(), m_options.headerHeight), Qt::AlignCenter, title);
    const auto chevron = [&](char32_t glyph, QRect box, bool enabled) {
        QColor c = m_options.chevronColor;
        if (!enabled)
            c = withAlpha(c, 0.3);
        IconGlyph{glyph, m_options.chevronPx, c}.paint(p, QRectF(box));
    };
    // The same test guards page(), so a dimmed chevron also does nothing when pressed.
    chevron(m_options.previousGlyph, previousRect(), canPage(-1));
    chevron(m_options.nextGlyph, nextRect(), canPage(1));
    p.setFont(ui::font(m_options.weekdayStyle));
    for (int col = 0; col < 7; ++col) {
        // Wraps within 1 to 7: with Sunday (7) first, column 0 gives 7 and column 1 gives 1.
        const int dow = (m_options.firstWeekday - 1 + col) % 7 + 1;
        p.setPen(m_options.weekendDays.contains(dow) ? m_options.weekendColor : m_options.weekdayColor);
        const QRect r(width() * col / 7, m_options.headerHeight, width() * (col + 1) / 7 - width() * col / 7,
                      m_options.weekdayRowHeight);
        p.drawText(r, Qt::AlignCenter, m_options.weekday ? m_options.weekday(dow) : QString::number(dow));
    }
}

void MonthGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void MonthGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    const QPoint pos = event->position().toPoint();
    const QPoint travel = pos - m_pressPos;
    // The sideways travel must also exceed the vertical. With a distance of 48, a travel of (-60,
    // 20) pages forward, while (-60, 80) falls through to the tap checks below.
    if (std::abs(travel.x()) >= m_options.swipeDistance && std::abs(travel.x()) > std::abs(travel.y())) {
        page(travel.x() < 0 ? 1 : -1); // a swipe to the left brings the next month
        return;
    }
    if (previousRect().contains(m_pressPos) && previousRect().contains(pos)) {
        page(-1);
        return;
    }
    if (nextRect().contains(m_pressPos) && nextRect().contains(pos)) {
        page(1);
        return;
    }
    // Press and release must fall on the same day, so sliding off a day cancels the tap.
    const QDate day = dayAt(pos);
    if (!day.isValid() || day != dayAt(m_pressPos))
        return;
    if ((m_options.firstDay.isValid() && day < m_options.firstDay) || (m_options.lastDay.isValid() && day > m_options.lastDay))
        return;
    // Neither the focus nor the cells change here; the owner calls setFocusedDay() or rebuild() to
    // show the new selection.
    if (onDaySelected)
        onDaySelected(day, day);
}

} // namespace kelvra::ui

#include "moc_month_grid.cpp"
