#pragma once
// Keeps the screen on while a focus session runs. Repeated calls are harmless and every
// failure is swallowed.

namespace kelvra {

class WakelockHandler {
public:
    static void enable();
    static void disable();
};

} // namespace kelvra
