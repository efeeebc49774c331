#pragma once
// The reply of handing an exam in: whether every member has now handed in, and the
// room's status.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct SubmitResultData {
    bool allDone = false;
    QString roomStatus = QStringLiteral("started");

    // Without all_done, everyone is done when the room has finished. Throws
    // SimulationParseError for a mistyped key.
    [[nodiscard]] static SubmitResultData fromJson(const Json &json);
    [[nodiscard]] bool resultsReady() const { return roomStatus == QLatin1String("finished"); }
};

} // namespace kelvra
