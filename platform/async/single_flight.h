#pragma once
// One request in flight per key: callers that ask for a key while its request runs
// share that request's result (or its error) instead of starting another. The owner may
// go away while a request runs (a client destroyed mid-refresh): the request still ends
// for its callers and touches nothing of the owner afterwards.

#include "platform/async/async.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace kelvra {

template<typename T>
class SingleFlight {
public:
    using Factory = std::function<QCoro::Task<T>()>;

    SingleFlight() = default;
    // Requests in flight keep the table they end in: a copy would share it.
    SingleFlight(const SingleFlight &) = delete;
    SingleFlight &operator=(const SingleFlight &) = delete;
    // Assigning a new one forgets every request in flight; they still end for their callers.
    SingleFlight(SingleFlight &&) noexcept = default;
    SingleFlight &operator=(SingleFlight &&) noexcept = default;

    // Arguments by value: the key and the factory must outlive the caller's frame.
    QCoro::Task<T> run(QString key, Factory factory)
    {
        auto flight = m_inFlight->value(key);
        if (!flight)
            flight = start(key, factory);
        return awaitFlight(flight);
    }

    // Starts a request of its own even while one runs under key, and makes it the one
    // later run() callers share; the earlier request still ends for its own callers.
    QCoro::Task<T> runFresh(QString key, Factory factory) { return awaitFlight(start(key, factory)); }

    [[nodiscard]] bool isRunning(const QString &key) const { return m_inFlight->contains(key); }
    // Later run() callers start afresh; requests already running still end for their callers.
    void forgetAll() { m_inFlight->clear(); }
    [[nodiscard]] int runningCount() const { return int(m_inFlight->size()); }

private:
    using Flight = std::shared_ptr<detail::Outcome<T>>;
    using Flights = QHash<QString, Flight>;

    Flight start(const QString &key, const Factory &factory)
    {
        auto flight = std::make_shared<detail::Outcome<T>>();
        m_inFlight->insert(key, flight);
        fireAndForget(settleAndForget(key, factory(), flight, m_inFlight), "SingleFlight");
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

    // Static, with the table held weakly: it may outlive the SingleFlight.
    static QCoro::Task<> settleAndForget(QString key, QCoro::Task<T> task, Flight flight, std::weak_ptr<Flights> table)
    {
        co_await detail::settleInto<T>(std::move(task), flight);
        const std::shared_ptr<Flights> flights = table.lock();
        // Only this flight's entry: a later run under the same key may have replaced it.
        if (flights && flights->value(key) == flight)
            flights->remove(key);
    }

    std::shared_ptr<Flights> m_inFlight = std::make_shared<Flights>();
};

} // namespace kelvra
