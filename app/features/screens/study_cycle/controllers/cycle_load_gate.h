#pragma once
// The load both cycle controllers run: their two reads side by side, one load at a time.
// The flag rises and the owner is told before the reads start; once both ended the flag
// falls and the owner is told again (while it lives), then the first failure is raised.

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <utility>

namespace kelvra {

class CycleLoadGate {
public:
    using Reads = std::function<std::pair<QCoro::Task<>, QCoro::Task<>>()>;

    [[nodiscard]] bool active() const { return m_active; }
    // Nothing while a load is in flight. owner holds the gate; tell runs only while it lives.
    QCoro::Task<> run(QObject *owner, std::function<void()> tell, Reads reads);

private:
    bool m_active = false;
};

} // namespace kelvra
