#pragma once
// How the timer looks: the face, the accent preset and whether a pomodoro phase counts
// down or up. Kept in the box "timer_config" under "display_style" as the three members'
// indexes: {"faceStyle": 0..1, "accentPreset": 0..6, "pomodoroDirection": 0..1}.

#include "platform/json/json.h"

#include <optional>

namespace kelvra {

enum class TimerFaceStyle { ring, minimal };
enum class TimerAccentPreset { automatic, purple, gold, cyan, blue, green, pink };
enum class PomodoroCountDirection { countDown, countUp };

struct TimerStyleConfig {
    TimerFaceStyle faceStyle = TimerFaceStyle::ring;
    TimerAccentPreset accentPreset = TimerAccentPreset::automatic;
    PomodoroCountDirection pomodoroDirection = PomodoroCountDirection::countDown;

    [[nodiscard]] TimerStyleConfig copyWith(std::optional<TimerAccentPreset> accent = std::nullopt,
                                            std::optional<TimerFaceStyle> face = std::nullopt,
                                            std::optional<PomodoroCountDirection> direction = std::nullopt) const;
    [[nodiscard]] Json toMap() const;
    // Each field from its key when that holds an integer within the member range, else
    // the field's default.
    [[nodiscard]] static TimerStyleConfig fromMap(const Json &map);

    bool operator==(const TimerStyleConfig &) const = default;
};

} // namespace kelvra
