#pragma once
// A stand-in for what the waiting-for-results watch reads. Subscriptions are numbered
// from 1 and their callbacks kept, so a test reports channel states and room changes on
// the latest one; every progress request is held until the test answers it (oldest
// first); room reads answer at once with the room the test describes, or none. Every
// call goes into one log: "sub <n>", "unsub <n>", "progress", "room".

#include "features/screens/simulations/controllers/waiting_results_controller.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "platform/async/async.h"

#include <QStringList>
#include <deque>
#include <stdexcept>
#include <memory>

namespace kelvra::test {

class FakeWaitingSource final : public WaitingResultsSource {
public:
    struct Subscription {
        int n = 0;
        std::function<void(const SimulationRoom &)> onRoom;
        std::function<void(bool)> onStatus;
        bool dropped = false;
    };
    struct HeldProgress {
        bool done = false;
        std::optional<RoomProgress> value;
        AsyncNotifier notifier;
    };

    Channel subscribe(const QString &, std::function<void(const SimulationRoom &)> onRoom, std::function<void(bool)> onStatus) override
    {
        if (subscribeFails) {
            log << QStringLiteral("sub refused");
            throw std::logic_error("no backend client");
        }
        auto s = std::make_shared<Subscription>(Subscription{++m_count, std::move(onRoom), std::move(onStatus), false});
        subs.push_back(s);
        log << QStringLiteral("sub %1").arg(s->n);
        return s;
    }
    void unsubscribe(Channel channel) override
    {
        auto s = std::static_pointer_cast<Subscription>(channel);
        s->dropped = true;
        log << QStringLiteral("unsub %1").arg(s->n);
    }
    QCoro::Task<std::optional<RoomProgress>> progress(QString) override
    {
        log << QStringLiteral("progress");
        auto held = std::make_shared<HeldProgress>();
        pending.push_back(held);
        if (!held->done)
            (void)co_await waitForSignal(&held->notifier, &AsyncNotifier::finished);
        co_return held->value;
    }
    QCoro::Task<std::optional<SimulationRoom>> room(QString roomId) override
    {
        log << QStringLiteral("room");
        if (roomFails)
            co_return std::nullopt;
        SimulationRoom r;
        r.id = roomId;
        r.status = roomStatus;
        if (startedSecsAgo)
            r.startedAt = SimulationClock::now().addSecs(-*startedSecsAgo);
        r.simulationConfig = Json{{"duration_seconds", durationSecs}};
        co_return r;
    }

    // Answers the oldest held progress request; false when none waits.
    bool answer(std::optional<RoomProgress> value)
    {
        while (!pending.empty() && pending.front()->done)
            pending.pop_front();
        if (pending.empty())
            return false;
        auto held = pending.front();
        pending.pop_front();
        held->value = std::move(value);
        held->done = true;
        Q_EMIT held->notifier.finished();
        return true;
    }
    [[nodiscard]] std::shared_ptr<Subscription> latest() const { return subs.empty() ? nullptr : subs.back(); }

    QStringList log;
    std::vector<std::shared_ptr<Subscription>> subs;
    std::deque<std::shared_ptr<HeldProgress>> pending;
    // The room the reads describe.
    QString roomStatus = QStringLiteral("started");
    std::optional<qint64> startedSecsAgo = 60;
    qint64 durationSecs = 3600;
    bool roomFails = false;
    // subscribe raises, as the service does before the backend client exists.
    bool subscribeFails = false;

private:
    int m_count = 0;
};

inline RoomProgress progressOf(qint64 finished, qint64 total, bool waiting, QList<PendingMember> pendingMembers = {})
{
    RoomProgress p;
    p.roomStatus = waiting ? QStringLiteral("started") : QStringLiteral("finished");
    p.membersFinished = finished;
    p.membersTotal = total;
    p.waitingResults = waiting;
    p.pendingMembers = std::move(pendingMembers);
    return p;
}

} // namespace kelvra::test
