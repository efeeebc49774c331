#pragma once
// The two ways the cycle service reaches the engine. `callCycleProcedure` is one remote
// procedure with one retry, 150 ms later on the application's clock, when the database
// answered with a deadlock ("40P01") or a serialization failure ("40001"); the second
// answer is final. `guardedCycleCall`, used by every write and the library's guarded
// reads, refuses to call without a signed-in user and turns the engine's business
// refusals ("P0001") into StudyCycleException with the trimmed code.

#include "platform/json/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>

namespace kelvra {

inline constexpr std::chrono::milliseconds kCycleRetryDelay{150};

QCoro::Task<Json> callCycleProcedure(QString procedure, Json params = Json::object());
// The same call and retry, answering the reply's text unparsed (for a large reply read on
// a worker).
QCoro::Task<QByteArray> callCycleProcedureText(QString procedure, Json params = Json::object());
QCoro::Task<Json> guardedCycleCall(QString procedure, Json params = Json::object());

} // namespace kelvra
