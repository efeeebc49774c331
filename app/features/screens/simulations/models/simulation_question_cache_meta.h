#pragma once
// What the exam screen needs of a room to open at once, stored beside the room's cached
// questions: length, start on the server's clock, the clock skew when the questions were
// fetched, title, code, member limit and whether live progress may be shown.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

struct SimulationQuestionCacheMeta {
    qint64 durationSeconds = 3600;
    std::optional<QDateTime> startedAt;
    std::chrono::milliseconds clockSkew{0}; // server time minus device time
    std::optional<QString> title;
    std::optional<QString> code;
    std::optional<qint64> maxMembers;
    std::optional<bool> showProgress;

    // Numbers of any JSON kind, truncated; the start time from the text form of whatever
    // is stored (absent when it does not parse). Throws SimulationParseError for a text,
    // number or flag key holding another kind.
    [[nodiscard]] static SimulationQuestionCacheMeta fromJson(const Json &json);
    // The start time as an ISO-8601 instant in UTC: read back the same wherever the
    // device's time zone has moved meanwhile.
    [[nodiscard]] Json toJson() const;
};

} // namespace kelvra
