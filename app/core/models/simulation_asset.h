#pragma once
// One attached file of a simulation question: a figure, or another kind the screen
// does not prefetch.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct SimulationAsset {
    QString url;
    QString type = QStringLiteral("image");
    qint64 orderIndex = 0;

    // Throws SimulationParseError for a key of the wrong kind.
    [[nodiscard]] static SimulationAsset fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] bool isImage() const { return type == QLatin1String("image"); }

    friend bool operator==(const SimulationAsset &, const SimulationAsset &) = default;
};

} // namespace kelvra
