#pragma once
// The small pill that shows a running or paused timer on top of a page's body: the phase
// or activity, the time run and a pause mark, read from TimerBeacon. Hidden while no timer
// runs; a tap opens "/timer". The time run is read at every paint; a once-a-second
// repetition repaints it while the timer runs.

#include "platform/async/timer_source.h"

#include <QWidget>
#include <memory>

namespace kelvra {

class TimerRunningPill : public QWidget {
    Q_OBJECT
public:
    explicit TimerRunningPill(TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~TimerRunningPill() override;

    // «Foco · 12:34», «Estudo · 1:02:10 (pausado)»; empty when idle.
    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;
    // Kept hidden even while a timer runs (a page that shows the run itself).
    void setSuppressed(bool suppressed);
    [[nodiscard]] bool isSuppressed() const { return m_suppressed; }
    // Over a page rather than in its body: an opaque pill.
    void setFloating(bool floating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void follow();

    TimerSource *m_timers;
    std::unique_ptr<ScheduledCall> m_tick;
    bool m_suppressed = false;
    bool m_floating = false;
};

} // namespace kelvra
