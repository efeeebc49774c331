/*
 * Converts a name style to and from its two JSON keys and gives the animation period of a speed.
 * Reading and writing share the two name tables.
 */
#include "core/user/models/name_style_config.h"

namespace kelvra {

namespace {

// Positions in both tables must follow the enumerators, because toJson uses the enum value as the
// index.
const char *const kStyleNames[] = {"none", "gold", "blueWater"};
const char *const kSpeedNames[] = {"slow", "normal", "fast"};

} // namespace

NameStyleConfig NameStyleConfig::fromJson(const Json &record)
{
    if (!record.is_object())
        return {};
    return {readEnum(record, "name_style", kStyleNames, NameStyle::none),
            readEnum(record, "name_speed", kSpeedNames, NameSpeed::normal)};
}

Json NameStyleConfig::toJson() const
{
    Json out = Json::object();
    out["name_style"] = QString::fromLatin1(kStyleNames[static_cast<int>(style)]);
    out["name_speed"] = QString::fromLatin1(kSpeedNames[static_cast<int>(speed)]);
    return out;
}

NameStyleConfig NameStyleConfig::copyWith(std::optional<NameStyle> newStyle, std::optional<NameSpeed> newSpeed) const
{
    // An absent argument keeps the current value, so removing a style means passing
    // NameStyle::none explicitly.
    return {newStyle.value_or(style), newSpeed.value_or(speed)};
}

std::chrono::milliseconds NameStyleConfig::periodOf(NameSpeed speed)
{
    switch (speed) {
    case NameSpeed::slow:
        return std::chrono::milliseconds(4000);
    case NameSpeed::fast:
        return std::chrono::milliseconds(1200);
    // Normal leaves the switch and takes the final return.
    case NameSpeed::normal:
        break;
    }
    return std::chrono::milliseconds(2500);
}

} // namespace kelvra
