/*
 * Answers a back end that does nothing, so callers need not check for an actuator.
 */
#include "platform/system/haptics.h"

namespace kelvra::system {

namespace {
class InertHaptics final : public Haptics {
public:
    void mediumImpact() override {}
    void vibrate() override {}
};
} // namespace

Haptics &Haptics::desktop()
{
    static InertHaptics inert;
    return inert;
}

} // namespace kelvra::system
