#pragma once
// Signing out from the shell and the time-up page. A failure is told in an error toast
// over the given window (the page itself may already be leaving, since the session ends
// locally first). It reaches the caller only while the user is still signed in, so a
// confirmation dialog stays open for another try; once the session has ended here
// anyway (the server could not be told), the sign-out counts as done.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class AuthService;

// auth null: an AuthService over the application's client, made now.
QCoro::Task<> signOutTellingFailure(std::shared_ptr<AuthService> auth, QPointer<QWidget> toastWindow);

} // namespace kelvra
