#pragma once
// The one table of the simulation feature's error texts, and the code of a failed reply.
// Every screen that shows a simulation failure turns its code into a sentence here.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

// The error code of a failed reply: its "error" as text; "unknown" when the reply is not
// an object or carries no error.
[[nodiscard]] QString simulationErrorCode(const Json &reply);

// The sentence for a code, compared exactly (letter case included); every code the table
// does not know gives the general one.
[[nodiscard]] QString toSimulationErrorMessage(const QString &code);

} // namespace kelvra
