#pragma once
// What the backend keeps as a student's avatar configuration. Every signed-in user
// receives it through "get_public_avatars", so only the known shape is kept: a style,
// a seed, one of the background colours, a radius and the style's own option keys with
// short plain values, within a small size.

#include "platform/json/json.h"

#include <QString>

namespace kelvra::backend {

// The refusal's reason, or empty when the configuration may be stored. {} (no avatar)
// is always accepted.
[[nodiscard]] QString avatarConfigRefusal(const Json &config);

} // namespace kelvra::backend
