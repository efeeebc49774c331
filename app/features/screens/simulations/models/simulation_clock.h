#pragma once
// The backend's clock as this device sees it: every member of a room counts down to the
// same start and the same end, whatever the device's own clock says. Replies that carry
// the server's time feed it; countdowns and remaining times read it. Process-wide.

#include <QDateTime>
#include <chrono>
#include <optional>

namespace kelvra {

class SimulationClock {
public:
    // Server time minus device time. The room question cache writes it back directly
    // when an exam reopens from its stored copy.
    [[nodiscard]] static std::chrono::microseconds skew();
    static void setSkew(std::chrono::microseconds skew);
    // Takes the offset between the two clocks from one server time (instants, so time
    // zones play no part); replaces the previous one. An absent time changes nothing.
    static void observe(const std::optional<QDateTime> &serverTime);
    // The device's local time corrected by the skew.
    [[nodiscard]] static QDateTime now();
    // Back to no skew (tests, and a fresh process).
    static void reset() { setSkew(std::chrono::microseconds(0)); }
};

} // namespace kelvra
