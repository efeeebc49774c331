#pragma once
// What anyone with a join code may see of a room before joining.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct RoomPreviewData {
    QString id;
    QString title = QStringLiteral("Simulado");
    QString status = QStringLiteral("waiting");
    qint64 maxMembers = 10;
    qint64 membersCount = 0;
    bool isFull = false;
    QString olympiadName = QStringLiteral("Olimpíada");
    qint64 questionCount = 10;
    qint64 durationSeconds = 3600;
    std::optional<QDateTime> startedAt;

    // The room object of the preview reply. Throws SimulationParseError without an id or
    // a code, or for a mistyped key.
    [[nodiscard]] static RoomPreviewData fromJson(const Json &json);

    [[nodiscard]] QString durationLabel() const;
    // Started, with a start time still ahead on the server's clock.
    [[nodiscard]] bool isCountingDown() const;
    [[nodiscard]] bool isRunning() const;
};

} // namespace kelvra
