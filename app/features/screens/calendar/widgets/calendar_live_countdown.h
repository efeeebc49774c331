#pragma once
// The highlighted card at the top of the agenda for the next exam (or the next event):
// before the start a clock ticks down every second (days, hours, minutes, seconds); while
// the event is under way a pulsing live marker and a bar of how much of its days has
// passed. The whole card is one button that runs the placing screen's tap action.
//
// The ticker runs only while the event has not started. It redraws the clock row only
// when the whole seconds change; at zero it stops and that same redraw shows the live
// look. A new event with another id restarts it at once; a copy with the same id does not.
//
//   ╭─────────────────────────────────────────────╮
//   │ 🎓 SUA PRÓXIMA PROVA                      › │  caption: type icon or live pulse
//   │ Title, extra-bold 24 (19 compact)           │
//   │ Olympiad name                               │
//   │  2     03    04    05                       │  clock row (or the live strip)
//   │ dias :  h  : min : seg                      │
//   ╰─────────────────────────────────────────────╯

#include "core/models/calendar_event.h"
#include "platform/ui/pressable.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace kelvra {

class ScheduledCall;
class TimerSource;
class CalendarClockRow;
class CalendarLiveStrip;
class CalendarLivePulse;
namespace ui {
class IconGlyphView;
class TextBlockView;
} // namespace ui

// The caption: "SUA PRÓXIMA PROVA", "ACONTECENDO AGORA"…
[[nodiscard]] QString calendarCountdownHeadline(CalendarEventType type, bool underWay);

struct CalendarClockUnit {
    QString value;
    QString label;
};
// Days (only when above 0, unpadded, "dia"/"dias"), then hours, minutes and seconds with
// two digits each; a negative time counts as zero.
[[nodiscard]] QList<CalendarClockUnit> calendarClockUnits(qint64 remainingMs);

struct CalendarLiveProgress {
    qreal progress = 0; // 0..1 of the event's days passed
    bool closing = false;
    QString text;       // "Restam 9 dias", "Resta 1 dia", "Encerra hoje"
};
[[nodiscard]] CalendarLiveProgress calendarLiveProgress(const CalendarEvent &event, QDate today);

class CalendarLiveCountdown : public ui::Pressable {
    Q_OBJECT
public:
    CalendarLiveCountdown(const CalendarEvent &event, std::function<void()> onTap, bool compact,
                          QWidget *parent = nullptr);
    // timers: the ticker's source (tests pass a manual one); now comes from the app's clock.
    CalendarLiveCountdown(const CalendarEvent &event, std::function<void()> onTap, bool compact, TimerSource &timers,
                          QWidget *parent = nullptr);
    ~CalendarLiveCountdown() override;

    // A new event: with another id the clock restarts at once, with the same id the next
    // tick reads the new start.
    void setEvent(const CalendarEvent &event);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    [[nodiscard]] const CalendarEvent &event() const { return m_event; }
    [[nodiscard]] bool isTicking() const { return m_ticker != nullptr; }
    [[nodiscard]] bool isUnderWay() const { return m_underWay; }
    [[nodiscard]] qint64 storedRemainingMs() const { return m_remainingMs; }
    [[nodiscard]] QWidget *clockRow() const;
    [[nodiscard]] QWidget *liveStrip() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qint64 remainingNow() const;
    void startTicker();
    void recalc();
    void applyPhase();

    TimerSource &m_timers;
    CalendarEvent m_event;
    std::function<void()> m_onTap;
    bool m_compact;
    bool m_underWay = false;
    qint64 m_remainingMs = 0;
    std::unique_ptr<ScheduledCall> m_ticker;
    QPointer<ui::IconGlyphView> m_typeIcon;
    QPointer<CalendarLivePulse> m_pulse;
    QPointer<ui::TextBlockView> m_headline;
    QPointer<ui::TextBlockView> m_title;
    QPointer<ui::TextBlockView> m_olympiad;
    QPointer<CalendarClockRow> m_clock;
    QPointer<CalendarLiveStrip> m_strip;
};

} // namespace kelvra
