/*
 * Computes renewal and retry times from its arguments alone, reading no clock and keeping no
 * state, with leadMs feeding delayUntilRefreshMs.
 */
#include "platform/backend_client/refresh_schedule.h"

#include <algorithm>

namespace kelvra::backend_client {

qint64 RefreshSchedule::leadMs(qint64 lifetimeSec)
{
    const qint64 lifetimeMs = std::max<qint64>(0, lifetimeSec) * 1000;
    const qint64 fifth = lifetimeMs / 5;
    // A 3600 s token is renewed 60 s early (a fifth would be 720 s), a 20 s one 5 s early and a 6
    // s one 3 s, half its life.
    return std::clamp<qint64>(fifth, std::min<qint64>(5'000, lifetimeMs / 2), 60'000);
}

qint64 RefreshSchedule::delayUntilRefreshMs(qint64 expiresAtMs, qint64 lifetimeSec, qint64 nowMs)
{
    return std::max<qint64>(0, expiresAtMs - leadMs(lifetimeSec) - nowMs);
}

qint64 RefreshSchedule::retryDelayMs(int attempt)
{
    // Attempt 6 waits 64 s, attempt 7 120 s instead of 128. Capping the exponent keeps the shift
    // from overflowing at high attempts.
    const int exponent = std::clamp(attempt - 1, 0, 10);
    return std::min<qint64>(qint64(2'000) << exponent, 120'000);
}

bool RefreshSchedule::isRejection(int status)
{
    // 408 and 429 say "not now"; every other client error says "never with this token".
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

} // namespace kelvra::backend_client
