#pragma once
// A month calendar: a header with the month's title between two chevrons, a weekday row
// and the weeks of the focused month, every day cell (and any marker under it) built by
// the caller's callbacks. Days outside [firstDay, lastDay] are disabled (no tap, no
// marker); days of the neighbouring months are left empty; rows have fixed heights, so
// the grid is as tall as the month has weeks. The chevrons and a horizontal swipe page
// months within the range; a tap on an enabled day reports it.
//
//   ┌───────────────────────────────────────┐
//   │ ‹            março de 2026          › │ header
//   │ seg  ter  qua  qui  sex  sáb  dom     │ weekday row
//   │                        1    2    3    │ day rows (first weekday first)
//   │  4    5    6 …                        │
//   └───────────────────────────────────────┘

#include "platform/ui/tokens.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra::ui {

struct MonthGridDay {
    QDate date;
    bool selected = false;
    bool today = false;
    bool disabled = false;
    bool weekend = false;
};

struct MonthGridOptions {
    QDate firstDay;
    QDate lastDay;
    int firstWeekday = Qt::Monday;
    QList<int> weekendDays{Qt::Saturday, Qt::Sunday};
    int headerHeight = 52;
    int weekdayRowHeight = 34;
    int dayRowHeight = 58;
    TextStyle titleStyle{16, FontWeight::Bold};
    TextStyle weekdayStyle{12, FontWeight::SemiBold};
    QColor weekdayColor = color::TextBody;
    QColor weekendColor = color::Danger;
    QColor chevronColor = color::TextPrimary;
    char32_t previousGlyph = 0xE06E; // chevron-left
    char32_t nextGlyph = 0xE06F;     // chevron-right
    qreal chevronPx = 20;
    int swipeDistance = 48; // px of horizontal travel that page a month
    std::function<QString(QDate month)> title{};    // the first of the month in, its title out
    std::function<QString(int dayOfWeek)> weekday{}; // 1 = Monday
};

class MonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit MonthGrid(MonthGridOptions options, QWidget *parent = nullptr);

    // A day cell (the grid owns it and places it over the day's rectangle).
    std::function<QWidget *(const MonthGridDay &day, QWidget *parent)> dayBuilder;
    // The marker under an enabled day, or null for none.
    std::function<QWidget *(QDate day, QWidget *parent)> markerBuilder;
    std::function<bool(QDate day)> isSelected;
    std::function<QDate()> today;
    // An enabled day tapped: the selected day and the focused one (the same day).
    std::function<void(QDate selected, QDate focused)> onDaySelected;
    // The month changed by a chevron or a swipe: its first day within the range.
    std::function<void(QDate focused)> onPageChanged;

    // Shows the month of day (clamped to the range) and rebuilds its cells.
    void setFocusedDay(QDate day);
    // Rebuilds the cells of the month shown (after a change of selection or markers).
    void rebuild();
    [[nodiscard]] QDate focusedDay() const { return m_focused; }
    [[nodiscard]] QDate shownMonth() const { return QDate(m_focused.year(), m_focused.month(), 1); }
    [[nodiscard]] bool canPage(int delta) const;
    // Pages by delta months when the range allows; true when it did.
    bool page(int delta);

    [[nodiscard]] int weekCount() const;
    // The rectangle of a day of the shown month (empty for any other day).
    [[nodiscard]] QRect dayRect(QDate day) const;
    [[nodiscard]] QWidget *cell(QDate day) const { return m_cells.value(day); }
    [[nodiscard]] QWidget *marker(QDate day) const { return m_markers.value(day); }
    [[nodiscard]] QRect previousRect() const;
    [[nodiscard]] QRect nextRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] int leadingBlanks() const;
    [[nodiscard]] QDate dayAt(QPoint pos) const;
    void placeCells();

    MonthGridOptions m_options;
    QDate m_focused;
    QHash<QDate, QPointer<QWidget>> m_cells;
    QHash<QDate, QPointer<QWidget>> m_markers;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace kelvra::ui
