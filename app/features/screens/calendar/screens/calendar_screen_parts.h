#pragma once
// What both calendar layouts share: the texts their agendas and closing lists decide
// (month labels, the summary line, the closing status), the gold text button, the dark
// rounded panel of the desktop columns and the "nothing under these filters" block.

#include "core/models/calendar_event.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

namespace kelvra {

class CalendarController;

// "Março": the full month name, first letter upper-case.
[[nodiscard]] QString calendarCapitalizedMonth(int month);
// The desktop label: "Março 2026".
[[nodiscard]] QString calendarMonthLabelText(QDate day);
// The phone divider: the month, and " 2027" only when the year is not currentYear.
[[nodiscard]] QString calendarMonthDividerText(QDate day, int currentYear);
// Whether item i starts a month: the first item, or another month or year than the
// previous item's start (compared with that item only).
[[nodiscard]] bool calendarStartsMonth(const QList<CalendarEvent> &items, int index);

// "3 datas pela frente · 1 é prova · 2 rolando agora." or, without upcoming events,
// "Nada bate com esses filtros.".
[[nodiscard]] QString calendarAgendaSummary(int upcoming, int exams, int happening);

// The urgency of an inscription about to close, d days before its end: orange above 3
// days, red from 3 on.
[[nodiscard]] QColor calendarClosingColor(int daysLeft);
// The desktop row's status: "último dia", "fecha amanhã", "faltam 5 dias".
[[nodiscard]] QString calendarClosingRowStatus(int daysLeft);
// The phone card's status: "Último dia!", "Fecha amanhã", "Fecha em 5 dias".
[[nodiscard]] QString calendarClosingCardStatus(int daysLeft);

// A gold text button with an optional glyph before its label ("limpar", "Limpar filtros").
class CalendarTextButton : public ui::Pressable {
    Q_OBJECT
public:
    CalendarTextButton(const QString &label, char32_t glyph, qreal textPx, std::function<void()> onTap,
                       QWidget *parent = nullptr);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_glyph;
    QFont m_font;
};

// The desktop columns' surface: dark grey at 55 %, a hairline border, 20 px corners, its
// child clipped to the rounding.
class CalendarPanel : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPanel(QWidget *parent = nullptr);
    // The panel takes the child, replacing (and deleting) the one it had.
    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child = nullptr;
};

// The agenda without matches: an icon, "Nada com esses filtros", on the phone a hint
// under it, and "Limpar filtros".
class CalendarNoMatch : public QWidget {
    Q_OBJECT
public:
    CalendarNoMatch(bool withHint, std::function<void()> onClear, QWidget *parent = nullptr);
    [[nodiscard]] CalendarTextButton *clearButton() const { return m_clear; }

private:
    CalendarTextButton *m_clear;
};

} // namespace kelvra
