#pragma once
// How a user's display name is drawn: plain, or one of two sliding gradients at one of
// three speeds. It travels as two flat keys ("name_style", "name_speed") inside whatever
// record carries the user.

#include "platform/json/json.h"

#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

enum class NameStyle { none, gold, blueWater };
enum class NameSpeed { slow, normal, fast };

struct NameStyleConfig {
    NameStyle style = NameStyle::none;
    NameSpeed speed = NameSpeed::normal;

    // Unknown or missing values read as none and normal (names compare exactly).
    [[nodiscard]] static NameStyleConfig fromJson(const Json &record);
    // {"name_style", "name_speed"}, to be merged into the carrying record.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] NameStyleConfig copyWith(std::optional<NameStyle> newStyle = std::nullopt,
                                           std::optional<NameSpeed> newSpeed = std::nullopt) const;
    [[nodiscard]] bool isAnimated() const { return style != NameStyle::none; }
    // One slide of the gradient: slow 4 s, normal 2.5 s, fast 1.2 s.
    [[nodiscard]] static std::chrono::milliseconds periodOf(NameSpeed speed);

    friend bool operator==(const NameStyleConfig &, const NameStyleConfig &) = default;
};

} // namespace kelvra
