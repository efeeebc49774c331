#pragma once
// The full detail of one event as a column: a top bar ("Detalhes do evento", the
// reminder bell when the caller gives a toggle, "Fechar") over a scrolling body. It fills
// the desktop detail column and the dialog of wide windows. It keeps no state: the
// reminder flag and its toggle come from the caller, who calls setReminderOn on change.

#include "core/models/calendar_event.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {



class EventDetailPanel : public QWidget {
    Q_OBJECT
public:
    EventDetailPanel(const CalendarEvent &event, std::function<void()> onClose, bool reminderOn,
                     std::function<void()> onToggleNotification = {}, QWidget *parent = nullptr);

    [[nodiscard]] const CalendarEvent &event() const { return m_event; }
    // Null when no toggle was given.
    [[nodiscard]] CalendarBellButton *bell() const { return m_bell; }
    void setReminderOn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarEvent m_event;
    QPointer<CalendarBellButton> m_bell;
};

} // namespace kelvra
