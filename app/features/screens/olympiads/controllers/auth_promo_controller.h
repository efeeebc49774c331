#pragma once
// What the sign-in promotion of the public olympiad pages does and when, apart from how
// it looks: fixed at start, a signed-in user gets nothing (no pill, no timer); a visitor
// gets the pill after 800 ms and one automatic opening tried at 10 s (under the two-hour
// rule); a tap on the pill opens it whatever the rule. Only one promotion is open at a
// time (the open flag is tested before and after the rule is asked), and every opening is
// stamped without waiting. stop() (the page leaving) cancels both timers.

#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <memory>

namespace kelvra {

class AuthPromoController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPillDelay{800};
    static constexpr std::chrono::milliseconds kAutoDelay{10'000};

    // Whether a backend session with a user exists now.
    [[nodiscard]] static bool signedInNow();

    AuthPromoController(bool signedIn, TimerSource *timers = nullptr, QObject *parent = nullptr);
    ~AuthPromoController() override;

    [[nodiscard]] bool isSignedIn() const { return m_signedIn; }
    [[nodiscard]] bool isPillShown() const { return m_pillShown; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] bool hasPendingTimers() const { return bool(m_pillCall) || bool(m_autoCall); }

    // The pill's tap.
    void tapPill();
    // The promotion closed, whichever way.
    void promoClosed();
    // The page left the screen: nothing happens any more.
    void stop();

    // The source new controllers use when none is given (null: Qt's).
    static void setDefaultTimersForTests(TimerSource *timers);

Q_SIGNALS:
    void pillShown();
    // Show the promotion now (the sheet or the dialog); call promoClosed() when it closes.
    void openRequested();

private:
    QCoro::Task<> tryAuto();
    void open();

    bool m_signedIn;
    bool m_pillShown = false;
    bool m_open = false;
    bool m_stopped = false;
    std::unique_ptr<ScheduledCall> m_pillCall;
    std::unique_ptr<ScheduledCall> m_autoCall;
};

} // namespace kelvra
