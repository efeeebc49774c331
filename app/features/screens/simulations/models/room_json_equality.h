#pragma once
// Maps that came from the backend compare by their entries: the order in which the
// keys arrived takes no part.

#include "platform/json/json.h"

namespace kelvra::room_json {

[[nodiscard]] bool sameEntries(const Json &a, const Json &b);

} // namespace kelvra::room_json
