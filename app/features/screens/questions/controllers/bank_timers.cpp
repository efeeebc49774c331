/*
 * Qt timers behind the bank's clock and one-shot calls. Each pending call is an object that owns
 * its QTimer, so destroying the object before the delay ends cancels the call; BankDebounce relies
 * on this when it replaces or resets its pointer.
 */
#include "features/screens/questions/controllers/bank_timers.h"

#include <QElapsedTimer>
#include <QTimer>

namespace kelvra {

namespace {

class QtBankTimer final : public BankTimer {
public:
    QtBankTimer(std::chrono::milliseconds delay, std::function<void()> fire)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start(delay);
    }

private:
    QTimer m_timer;
};

class QtBankTimers final : public BankTimers {
public:
    QtBankTimers() { m_clock.start(); }
    qint64 nowMs() const override { return m_clock.elapsed(); }
    std::unique_ptr<BankTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        return std::make_unique<QtBankTimer>(delay, std::move(fire));
    }

private:
    QElapsedTimer m_clock;
};

} // namespace

BankTimers &BankTimers::system()
{
    static QtBankTimers timers;
    return timers;
}

} // namespace kelvra
