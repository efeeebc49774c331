#pragma once
// One request in flight per key: callers that ask for a key while its request runs
// share that request's result (or its error) instead of starting another.

#include "platform/async/async.h"

#include <QHash>
#include <QString>
#include <functional>

namespace kelvra {

template<typename T>
class SingleFlight {
public:
    using Factory = std::function<QCoro::Task<T>()>;

    // Arguments by value: the key and the factory must outlive the caller's frame.
    QCoro::Task<T> run(QString key, Factory factory)
    {
        auto flight = m_inFlight.value(key);
        if (!flight)
            flight = start(key, factory);
        return awaitFlight(flight);
    }

    // Starts a request of its own even while one runs under key, and makes it the one
    // later run() callers share; the earlier request still ends for its own callers.
    QCoro::Task<T> runFresh(QString key, Factory factory) { return awaitFlight(start(key, factory)); }

    [[nodiscard]] bool isRunning(const QString &key) const { return m_inFlight.contains(key); }
    // Later run() callers start afresh; requests already running still end for their callers.
    void forgetAll() { m_inFlight.clear(); }
    [[nodiscard]] int runningCount() const { return int(m_inFlight.size()); }

private:
    using Flight = std::shared_ptr<detail::Outcome<T>>;

    Flight start(const QString &key, const Factory &factory)
    {
        auto flight = std::make_shared<detail::Outcome<T>>();
        m_inFlight.insert(key, flight);
        fireAndForget(settleAndForget(key, factory(), flight), "SingleFlight");
        return flight;
    }

    static QCoro::Task<T> awaitFlight(Flight flight)
    {
        if (!flight->done)
            co_await qCoro(&flight->notifier, &AsyncNotifier::finished);
        if (flight->error)
            std::rethrow_exception(flight->error);
        // A copy for each waiter: QCoro moves from what is returned, which would empty the
        // shared value for every waiter after the first.
        if constexpr (!std::is_void_v<T>) {
            T copy = *flight->value;
            co_return copy;
        }
    }

    QCoro::Task<> settleAndForget(QString key, QCoro::Task<T> task, Flight flight)
    {
        co_await detail::settleInto<T>(std::move(task), flight);
        // Only this flight's entry: a later run under the same key may have replaced it.
        if (m_inFlight.value(key) == flight)
            m_inFlight.remove(key);
    }

    QHash<QString, Flight> m_inFlight;
};

} // namespace kelvra
