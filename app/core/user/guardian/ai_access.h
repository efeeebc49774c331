#pragma once
// Whether the AI tutor is open to the signed-in user: never under 14, otherwise as the
// guardian's controls say (open when no controls apply). The navigation re-reads it
// whenever the age bracket or the guardian status notifies.

namespace kelvra {

class AiAccess {
public:
    [[nodiscard]] static bool allowed();
};

} // namespace kelvra
