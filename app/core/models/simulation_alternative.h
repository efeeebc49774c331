#pragma once
// One alternative of a simulation question as the backend sends it. The id may be the
// printed letter or an opaque id (shuffled alternatives keep their ids).

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct SimulationAlternative {
    QString id;
    std::optional<QString> text;
    std::optional<QString> imageUrl;
    qint64 orderIndex = 0;

    // Throws SimulationParseError for a key of the wrong kind.
    [[nodiscard]] static SimulationAlternative fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
    // A letter id (A to E) is printed as it is; otherwise the position gives the letter,
    // and past E the number (position 5 prints 6).
    [[nodiscard]] QString letter() const;

    friend bool operator==(const SimulationAlternative &, const SimulationAlternative &) = default;
};

} // namespace kelvra
