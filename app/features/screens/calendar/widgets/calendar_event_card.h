#pragma once
// The list item of one calendar event (desktop agenda, phone list): type tile, type
// badge, stage and "Acontecendo" pills, title, olympiad and date pills, the urgency line,
// and the event's reminder bell. The card's look follows selected (from the layout)
// before hovered (its own); changes ease over 170 ms.
//
//   ╭──────────────────────────────────────────────╮
//   │ ┌──┐ [Prova] [2a fase] [Acontecendo]    (🔔) │  tile 46, bell 34
//   │ └──┘ Title, bold 15, two lines…            › │
//   │ (🏫 OBMEP) (📅 05/03 - 20/03) (🗺 Nacional)   │  meta pills, 8 px apart
//   │ (● Prova em 3 dia(s))                        │  urgency line, none: no space
//   ╰──────────────────────────────────────────────╯
//
// A tap anywhere calls onTap; a tap on the bell calls only onToggleReminder.

#include "core/models/calendar_event.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPointer>
#include <functional>

namespace kelvra {

class CalendarCardBell;

class CalendarEventCard : public ui::Pressable {
    Q_OBJECT
public:
    CalendarEventCard(const CalendarEvent &event, std::function<void()> onTap, bool selected, bool reminderOn,
                      std::function<void()> onToggleReminder, QWidget *parent = nullptr);
    ~CalendarEventCard() override;

    [[nodiscard]] const CalendarEvent &event() const { return m_event; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isReminderOn() const { return m_reminderOn; }
    [[nodiscard]] QWidget *bell() const;

    // In place, so the look eases from what the card shows now.
    void setSelected(bool selected);
    void setReminderOn(bool on);

    struct Look {
        QColor fillFrom;
        QColor fillTo;
        QColor border;
        qreal borderWidth = 1;
        qreal shadowAlpha = 0;
        qreal shadowBlur = 0;
    };
    // The resting look of the flags: selected wins over hovered.
    [[nodiscard]] static Look lookFor(const QColor &typeColor, bool selected, bool hovered);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    void restyle();
    [[nodiscard]] Look shown() const;
    void updateAccessibleText();

    CalendarEvent m_event;
    std::function<void()> m_onTap;
    bool m_selected;
    bool m_reminderOn;
    QColor m_typeColor;
    Look m_from;
    ui::ValueAnimation m_progress{1};
    QPointer<CalendarCardBell> m_bell;
    QPointer<QWidget> m_chevron;
};

} // namespace kelvra
