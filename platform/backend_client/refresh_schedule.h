#pragma once
// When to renew the access token and how to back off after a failed renewal. Pure
// arithmetic on milliseconds, so the rules are tested with fixed times.

#include <QtGlobal>

namespace kelvra::backend_client {

class RefreshSchedule {
public:
    // Renew this long before expiry: a fifth of the token's lifetime, at most a minute,
    // at least five seconds when the lifetime allows it.
    [[nodiscard]] static qint64 leadMs(qint64 lifetimeSec);
    // Milliseconds from now until the renewal is due; 0 when it is due already.
    [[nodiscard]] static qint64 delayUntilRefreshMs(qint64 expiresAtMs, qint64 lifetimeSec, qint64 nowMs);
    // Pause before retry number attempt (1, 2, …) after a renewal that got no answer:
    // 2 s, doubling, at most 2 minutes.
    [[nodiscard]] static qint64 retryDelayMs(int attempt);
    // Whether a refusal of the renewal means the refresh token is dead (the session ends)
    // rather than a passing trouble of the server (the session stays and the renewal is retried).
    [[nodiscard]] static bool isRejection(int status);
};

} // namespace kelvra::backend_client
