#pragma once
// When the visitors' sign-in promotion last opened, kept in the settings store for the
// whole installation: it may open by itself again once two hours have passed (exactly two
// hours counts). A stamp in the future (the clock was set back) blocks until two hours
// after it; a value that cannot be read lets the promotion open; writing never fails the
// caller.

#include <QCoroTask>
#include <QtGlobal>
#include <optional>

namespace kelvra {

class AuthPromoService {
public:
    static constexpr char kKey[] = "auth_promo_last_shown_v1";
    static constexpr qint64 kIntervalMs = 2LL * 3600 * 1000;

    static AuthPromoService &instance();

    [[nodiscard]] QCoro::Task<bool> canShow() const;
    // Records now (milliseconds since the epoch, the application's clock).
    QCoro::Task<> markShown();

    // The rule itself: the stored moment (none when absent or unreadable) against now.
    [[nodiscard]] static bool allowedAt(std::optional<qint64> lastShownMs, qint64 nowMs);

private:
    AuthPromoService() = default;
};

} // namespace kelvra
