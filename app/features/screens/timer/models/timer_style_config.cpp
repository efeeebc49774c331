/*
 * Converts the timer's look to and from stored indexes; since enumerators are saved by position,
 * reordering them or inserting one in the middle changes what saved settings mean.
 */
#include "features/screens/timer/models/timer_style_config.h"

namespace kelvra {

namespace {
// The count must equal the number of enumerators in Enum, and has to be raised along with it.
template<typename Enum>
Enum styleMemberAt(const Json &map, const char *key, int count, Enum fallback)
{
    if (!map.is_object())
        return fallback;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number_integer())
        return fallback;
    const qint64 index = it->get<qint64>();
    // With a count of 7, index 6 is taken while 7 and -1 give the fallback.
    return index >= 0 && index < count ? static_cast<Enum>(index) : fallback;
}
} // namespace

TimerStyleConfig TimerStyleConfig::copyWith(std::optional<TimerAccentPreset> accent, std::optional<TimerFaceStyle> face,
                                            std::optional<PomodoroCountDirection> direction) const
{
    // The fields are listed in declaration order, face first, although the parameters begin with
    // the accent.
    return TimerStyleConfig{face.value_or(faceStyle), accent.value_or(accentPreset), direction.value_or(pomodoroDirection)};
}

Json TimerStyleConfig::toMap() const
{
    return Json{{"faceStyle", int(faceStyle)}, {"accentPreset", int(accentPreset)}, {"pomodoroDirection", int(pomodoroDirection)}};
}

TimerStyleConfig TimerStyleConfig::fromMap(const Json &map)
{
    const TimerStyleConfig d;
    return TimerStyleConfig{styleMemberAt(map, "faceStyle", 2, d.faceStyle), styleMemberAt(map, "accentPreset", 7, d.accentPreset),
                            styleMemberAt(map, "pomodoroDirection", 2, d.pomodoroDirection)};
}

} // namespace kelvra
