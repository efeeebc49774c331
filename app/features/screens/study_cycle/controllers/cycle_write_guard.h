#pragma once
// What both cycle controllers' guards share: running one write to its end and telling how
// it ended. A refusal of the engine carries its Portuguese message and its code; any other
// failure (the network, an unreadable reply) gets the one connection message and no code.
// The controllers keep the busy flag and the last error themselves.

#include "features/screens/study_cycle/services/study_cycle_exception.h"

#include "platform/async/async.h"

#include <QCoroTask>
#include <exception>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kelvra {

inline const QString kCycleConnectionFailure = QStringLiteral("Algo deu errado. Verifique sua conexão e tente de novo.");

struct CycleWriteFailure {
    QString message;
    std::optional<QString> code; // the engine's code; none for other failures
};

template<typename T>
struct CycleWriteOutcome {
    std::optional<T> value; // set when the write completed
    std::optional<CycleWriteFailure> failure;
};

// Awaits a write that answers a value.
template<typename T>
QCoro::Task<CycleWriteOutcome<T>> cycleRunWrite(QCoro::Task<T> write)
{
    CycleWriteOutcome<T> out;
    try {
        T value = co_await std::move(write);
        out.value = std::move(value);
    } catch (const StudyCycleException &e) {
        out.failure = CycleWriteFailure{e.message(), e.code()};
    } catch (...) {
        out.failure = CycleWriteFailure{kCycleConnectionFailure, std::nullopt};
    }
    co_return out;
}

// Awaits a write without a value; its value is true once it completed.
inline QCoro::Task<CycleWriteOutcome<bool>> cycleRunVoidWrite(QCoro::Task<> write)
{
    CycleWriteOutcome<bool> out;
    try {
        co_await std::move(write);
        out.value = true;
    } catch (const StudyCycleException &e) {
        out.failure = CycleWriteFailure{e.message(), e.code()};
    } catch (...) {
        out.failure = CycleWriteFailure{kCycleConnectionFailure, std::nullopt};
    }
    co_return out;
}

// A write whose value the controller does not hand on.
template<typename T>
QCoro::Task<> cycleDropValue(QCoro::Task<T> write)
{
    (void)co_await std::move(write);
}

// A controller's load: its two reads side by side, both awaited to their end; the first
// failure, if any, is handed back for the caller to raise once its own state is settled.
// (QCoro's task keeps its own exception_ptr beside the value, so the value is wrapped.)
struct CycleReadFailure {
    std::exception_ptr error;
};
inline QCoro::Task<CycleReadFailure> cycleReadBoth(QCoro::Task<> first, QCoro::Task<> second)
{
    CycleReadFailure failure;
    try {
        std::vector<QCoro::Task<>> both;
        both.push_back(std::move(first));
        both.push_back(std::move(second));
        co_await whenAllSettled(std::move(both));
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

// The answer of a refused call, as a task like the others.
template<typename T>
QCoro::Task<T> cycleAnswerNow(T value)
{
    co_return value;
}

} // namespace kelvra
