#pragma once
// The three columns of the wide calendar layout and their rows, and the agenda's list
// source both layouts use. The screen calls each column's refresh() at every controller
// notification; a column keeps what the update leaves unchanged.

#include "features/screens/calendar/screens/calendar_desktop_screen.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/virtual_list.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CalendarEventCard;
class EventDetailPanel;
namespace ui {
class TextBlockView;
}

// One row of the filter rail: optional icon, label, count at the right end; the accent
// colour tints the selected row, a hover tints the others (both ease over 150 ms).
class CalendarRailRow : public ui::Pressable {
    Q_OBJECT
public:
    struct Spec {
        QString label{};
        int count = 0;
        bool selected = false;
        std::function<void()> onTap{};
        QColor accent{0xFFECC855};
        char32_t icon = 0;
        QString tooltip{};
    };
    explicit CalendarRailRow(Spec spec, QWidget *parent = nullptr);

    [[nodiscard]] const Spec &spec() const { return m_spec; }
    [[nodiscard]] QSize sizeHint() const override;
    // The resting fill and border of the flags (hovered counts only unselected).
    [[nodiscard]] static std::pair<QColor, QColor> lookFor(const QColor &accent, bool selected, bool hovered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    Spec m_spec;
    ui::ValueAnimation m_hover{0};
};

// The rail: "Filtros" (and "limpar" while a filter is set), the type section and, with
// more than one olympiad, the olympiad section. Rebuilt only when what it shows changes.
class CalendarFilterRail : public QWidget {
    Q_OBJECT
public:
    explicit CalendarFilterRail(CalendarController *controller, QWidget *parent = nullptr);

    [[nodiscard]] QList<CalendarRailRow *> rows() const;
    // "limpar", or null when no filter is set.
    [[nodiscard]] CalendarTextButton *clearButton() const { return m_clear; }
    // The section titles shown ("TIPO DE EVENTO", "OLIMPÍADA").
    [[nodiscard]] QStringList sectionTitles() const;
    void refresh();

private:
    QPointer<CalendarController> m_controller;
    QScrollArea *m_scroll;
    QWidget *m_content = nullptr;
    QPointer<CalendarTextButton> m_clear;
    QString m_signature;
};

// An agenda item: the month label when the item starts a month, then the event's card.
class CalendarAgendaItem : public QWidget {
    Q_OBJECT
public:
    explicit CalendarAgendaItem(QWidget *parent = nullptr);
    void show(const CalendarEvent &event, std::optional<QString> monthLabel, bool selected, bool reminderOn,
              std::function<void()> onTap, std::function<void()> onBell, bool phone);
    [[nodiscard]] CalendarEventCard *card() const { return m_card; }
    // The label's text, or empty when the item has none.
    [[nodiscard]] QString monthLabel() const;

private:
    QVBoxLayout *m_column;
    QWidget *m_label = nullptr;
    QString m_labelText;
    bool m_labelPhone = false;
    CalendarEventCard *m_card = nullptr;
};

// The agenda's list over the upcoming events: one item per event, month labels decided
// against the previous item only. Shared by both layouts (the phone one with dividers and
// entrances).
class CalendarAgendaSource : public ui::VirtualListSource {
public:
    CalendarAgendaSource(CalendarController *controller, CalendarReminderToggle onTap, CalendarReminderToggle toggle, bool phone);
    // Takes the controller's upcoming list; true when the rows changed (ids or order).
    bool update(const QList<CalendarEvent> &upcoming);
    // Selection and bells of the live items, read again.
    void refreshLive(ui::VirtualList *list) const;
    [[nodiscard]] const QList<CalendarEvent> &items() const { return m_items; }
    // Entrances play for the first items of a new list (phone only).
    void armEntrances() { m_entrancesLeft = true; m_entered.clear(); }

    [[nodiscard]] int rowCount() const override { return int(m_items.size()); }
    [[nodiscard]] int estimatedRowHeight(int row, int width) const override;
    QWidget *createRow(int row, QWidget *parent) override;
    void bindRow(QWidget *widget, int row) override;

private:
    QPointer<CalendarController> m_controller;
    CalendarReminderToggle m_tap;
    CalendarReminderToggle m_toggle;
    bool m_phone;
    QList<CalendarEvent> m_items;
    bool m_entrancesLeft = false;
    QSet<int> m_entered;
};

class CalendarAgendaColumn : public QWidget {
    Q_OBJECT
public:
    CalendarAgendaColumn(CalendarController *controller, CalendarReminderToggle toggle, TimerSource &timers,
                         QWidget *parent = nullptr);
    ~CalendarAgendaColumn() override;

    [[nodiscard]] CalendarLiveCountdown *countdown() const { return m_countdown; }
    [[nodiscard]] QString summary() const;
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    [[nodiscard]] const CalendarAgendaSource &source() const { return m_source; }
    // The empty block while nothing matches, else null.
    [[nodiscard]] CalendarNoMatch *emptyRail() const { return m_empty; }
    void refresh();

private:
    QPointer<CalendarController> m_controller;
    TimerSource &m_timers;
    CalendarAgendaSource m_source;
    QVBoxLayout *m_column;
    QPointer<CalendarLiveCountdown> m_countdown;
    QWidget *m_countdownGap;
    ui::TextBlockView *m_summary;
    CalendarPanel *m_panel;
    QPointer<ui::VirtualList> m_list;
    QPointer<CalendarNoMatch> m_empty;
};

// A closing inscription of the idle panel: an urgency bar, the title, the status.
class CalendarClosingRow : public ui::Pressable {
    Q_OBJECT
public:
    CalendarClosingRow(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const CalendarEvent &event() const { return m_event; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QColor urgency() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarEvent m_event;
    QString m_status;
    QColor m_color;
};

// The detail column at rest: "Clica num evento" and the first four open inscriptions.
class CalendarDetailIdle : public QWidget {
    Q_OBJECT
public:
    explicit CalendarDetailIdle(CalendarController *controller, QWidget *parent = nullptr);
    [[nodiscard]] QList<CalendarClosingRow *> rows() const;
    // "Tem 4 inscrições abertas", or empty without rows.
    [[nodiscard]] QString countText() const { return m_countText; }
    void refresh();

private:
    QPointer<CalendarController> m_controller;
    QVBoxLayout *m_closing;
    QString m_countText;
    QStringList m_shown;
    bool m_first = true;
};

// The third column: the idle panel or the opened event's detail, cross-fading (220 ms)
// when the shown key ("idle" or the event id) changes.
class CalendarDetailColumn : public QWidget {
    Q_OBJECT
public:
    CalendarDetailColumn(CalendarController *controller, CalendarReminderToggle toggle, QWidget *parent = nullptr);
    ~CalendarDetailColumn() override;

    [[nodiscard]] QString shownKey() const { return m_key; }
    [[nodiscard]] CalendarDetailIdle *idle() const;
    [[nodiscard]] EventDetailPanel *eventPanel() const;
    // The picture of the outgoing content while the cross-fade runs.
    [[nodiscard]] bool crossFading() const { return m_fade.animating(); }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<CalendarController> m_controller;
    CalendarReminderToggle m_toggle;
    CalendarPanel *m_panel;
    QWidget *m_veil;
    QString m_key;
    QPixmap m_outgoing;
    ui::ValueAnimation m_fade{0};
};

} // namespace kelvra
