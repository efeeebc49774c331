#pragma once
// Whether the user asked the system for reduced motion; every animated view asks here.

#include <chrono>

namespace kelvra {

class AppMotion {
public:
    [[nodiscard]] static bool isReduced();
    // Zero while motion is reduced, else the given duration.
    [[nodiscard]] static std::chrono::milliseconds duration(std::chrono::milliseconds d);
    [[nodiscard]] static int durationMs(int ms) { return int(duration(std::chrono::milliseconds(ms)).count()); }

    // Reads the system's accessibility setting again (at start and when it may have changed).
    static void readSystemSetting();
    // Overrides the system setting (tests, and platforms that report it by other means).
    static void setReduced(bool reduced);
};

} // namespace kelvra
