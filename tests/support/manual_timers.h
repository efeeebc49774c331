#pragma once
// A timer source that moves only when a test says so: advance(ms) runs every call that
// falls due, in due order, each at its own moment (a call scheduled by a call runs too
// when it falls within the span). With drivesClock, the application's fixed clock moves
// along, so wall-clock rules (expiries, the server clock) see the same time.

#include "platform/async/clock.h"
#include "platform/async/timer_source.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvra::test {

class ManualTimers final : public TimerSource {
public:
    explicit ManualTimers(bool drivesClock = false) : m_drivesClock(drivesClock) {}

    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<ScheduledCall> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        auto e = std::make_shared<Entry>(Entry{m_now + std::max<qint64>(0, delay.count()), m_nextId++, std::move(fire), true});
        m_entries.push_back(e);
        return std::make_unique<Handle>(e);
    }

    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (;;) {
            std::erase_if(m_entries, [](const auto &e) { return !e->alive; });
            std::shared_ptr<Entry> next;
            for (const auto &e : m_entries)
                if (e->alive && e->due <= target && (!next || e->due < next->due || (e->due == next->due && e->id < next->id)))
                    next = e;
            if (!next)
                break;
            moveTo(next->due);
            next->alive = false;
            next->fire();
            if (afterEachCall)
                afterEachCall();
        }
        moveTo(target);
    }
    // Runs after every call that advance runs (a test lets requests end there).
    std::function<void()> afterEachCall;

    // Calls still waiting.
    [[nodiscard]] int pendingCount() const
    {
        return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->alive; }));
    }

private:
    struct Entry {
        qint64 due = 0;
        qint64 id = 0;
        std::function<void()> fire;
        bool alive = true;
    };
    class Handle final : public ScheduledCall {
    public:
        explicit Handle(std::shared_ptr<Entry> e) : m_entry(std::move(e)) {}
        ~Handle() override { m_entry->alive = false; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    void moveTo(qint64 t)
    {
        if (m_drivesClock && t > m_now)
            Clock::advance(std::chrono::milliseconds(t - m_now));
        m_now = t;
    }

    bool m_drivesClock;
    qint64 m_now = 0;
    qint64 m_nextId = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace kelvra::test
