#pragma once
// What the owner lets visitors see. Every switch is on unless its member is false; the
// records need the stats as well, since they are drawn from them.

#include "platform/json/json.h"

namespace kelvra {

struct ShowcaseVisibility {
    bool state = true;
    bool bio = true;
    bool stats = true;
    bool goals = true;
    bool heatmap = true;
    bool achievements = true;
    bool performance = true;
    bool records = true;
    bool medals = true;
    bool rankings = true;

    // Raises ProfileParseError.
    [[nodiscard]] static ShowcaseVisibility fromJson(const Json &object);
    friend bool operator==(const ShowcaseVisibility &, const ShowcaseVisibility &) = default;
};

} // namespace kelvra
