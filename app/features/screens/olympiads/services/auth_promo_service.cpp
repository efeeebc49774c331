#include "features/screens/olympiads/services/auth_promo_service.h"

#include "core/db/app_storage.h"
#include "platform/async/clock.h"

namespace kelvra {

AuthPromoService &AuthPromoService::instance()
{
    static AuthPromoService service;
    return service;
}

bool AuthPromoService::allowedAt(std::optional<qint64> lastShownMs, qint64 nowMs)
{
    if (!lastShownMs)
        return true;
    return nowMs - *lastShownMs >= kIntervalMs;
}

QCoro::Task<bool> AuthPromoService::canShow() const
{
    std::optional<qint64> last;
    try {
        // A value of another kind reads as none: an unreadable stamp lets the promotion open.
        last = AppStorage::settings().getInt(QString::fromLatin1(kKey));
    } catch (...) {
        co_return true;
    }
    co_return allowedAt(last, Clock::nowMs());
}

QCoro::Task<> AuthPromoService::markShown()
{
    try {
        AppStorage::settings().setInt(QString::fromLatin1(kKey), Clock::nowMs());
    } catch (...) {
        // The next page may open the promotion again; nothing else depends on the stamp.
    }
    co_return;
}

} // namespace kelvra
