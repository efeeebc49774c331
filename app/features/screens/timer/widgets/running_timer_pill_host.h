#pragma once
// Application-wide: while a timer runs or is paused, the running-timer pill floats at the
// bottom of every page (centred above the home shell's bottom bar on narrow windows, in
// the bottom right corner on wide ones), one tap from "/timer". It stays away from the timer's own pages, which show the run themselves.

#include "core/widgets/single_child_host.h"

#include <QPointer>

namespace kelvra {

class Router;
class TimerRunningPill;
class TimerSource;

class RunningTimerPillHost : public SingleChildHost {
    Q_OBJECT
public:
    // Below this width the home shell has its bottom bar, which the pill keeps clear of.
    static constexpr int kBottomBarBelow = 700;
    static constexpr int kBottomBarClearance = 62;

    explicit RunningTimerPillHost(QWidget *child, QWidget *parent = nullptr, TimerSource *timers = nullptr);

    [[nodiscard]] TimerRunningPill *pill() const { return m_pill; }
    // Whether the pill belongs on a page at that location.
    [[nodiscard]] static bool wantedAt(const QString &location);
    void reevaluate();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    TimerRunningPill *m_pill = nullptr;
    QPointer<Router> m_router;
};

} // namespace kelvra
