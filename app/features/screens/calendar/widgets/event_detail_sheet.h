#pragma once
// The event detail for narrow windows: a bottom sheet that opens at 55 % of the window,
// can be dragged between 35 % and 92 % and closes when dragged down to 35 %, with a drag
// handle over the same content as the panel (bell at the header's end, free info rows).
// show() picks the form: from 700 px of window width a dialog holding EventDetailPanel,
// below it this sheet.

#include "core/models/calendar_event.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {


class CalendarController;

class EventDetailSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kInitialShare = 0.55;
    static constexpr qreal kMinShare = 0.35;
    static constexpr qreal kMaxShare = 0.92;

    EventDetailSheet(const CalendarEvent &event, bool reminderOn, std::function<void()> onToggleNotification = {},
                     QWidget *parent = nullptr);

    // Completes when the detail is closed. With follow set, the bell of the open sheet or
    // dialog shows follow's reminder state after each of its changes, so a toggle made
    // while it is open is reflected at once.
    static QCoro::Task<> show(QWidget *context, CalendarEvent event, bool reminderOn,
                              std::function<void()> onToggleNotification = {}, CalendarController *follow = nullptr);
    // The dialog's height for a window height: 0.88 of it, within 360..720.
    [[nodiscard]] static int dialogHeightFor(int windowHeight);

    [[nodiscard]] const CalendarEvent &event() const { return m_event; }
    [[nodiscard]] CalendarBellButton *bell() const { return m_bell; }
    void setReminderOn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarEvent m_event;
    QPointer<CalendarBellButton> m_bell;
};

} // namespace kelvra
