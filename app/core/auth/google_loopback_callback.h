#pragma once
// The browser's way back into a desktop Google sign-in: short-lived HTTP servers on the
// loopback interface (IPv4, and IPv6 on the same port where it binds) at the first free
// port of 8976, 8977 and 8978, answering "/callback" once the provider has decided. The
// servers exist only during the wait and are closed, open connections dropped, before
// the result is returned or the failure raised.

#include "core/auth/google_login_cancel.h"

#include <QCoroTask>
#include <QUrl>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

inline constexpr std::array<quint16, 3> kGoogleLoopbackPorts{8976, 8977, 8978};
using GoogleLoopbackPorts = std::array<quint16, 3>;
// The ports tried, in order: kGoogleLoopbackPorts, or the ones a test has set in their place
// (tests running side by side on one machine cannot share three fixed ports). nullopt
// restores the fixed ones.
[[nodiscard]] GoogleLoopbackPorts googleLoopbackPorts();
void setGoogleLoopbackPortsForTests(std::optional<GoogleLoopbackPorts> ports);
inline constexpr std::chrono::seconds kGoogleLoopbackTimeout{180};
inline constexpr char kGoogleCallbackPath[] = "/callback";

// Receives the redirect address the browser must come back to; true when the browser opened.
using GoogleLoopbackLaunch = std::function<QCoro::Task<bool>(QUrl redirect)>;

// The full address the browser asked for on "/callback" with "code", "error" or
// "error_description". With an expected state, the redirect address carries it as
// "state" and a callback with another state is answered 400 without ending the wait, so
// a stray local request cannot abort the sign-in. Raises AuthError with code
// "kelvra_desktop_login" (no port, no browser, time-out on the application's clock) or
// "kelvra_desktop_login_canceled" (cancel completed).
QCoro::Task<QUrl> awaitGoogleLoopbackCallback(std::shared_ptr<GoogleLoginCancel> cancel, GoogleLoopbackLaunch launch,
                                              QString expectedState = {});

// The small page the browser shows after the callback.
[[nodiscard]] QByteArray googleLoopbackResultPage(bool success);

} // namespace kelvra
