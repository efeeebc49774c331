#pragma once
// Signing out from the shell and the time-up page. A failure is told in an error toast
// over the given window (the page itself may already be leaving, since the session ends
// locally first) and then reaches the caller, so a confirmation dialog stays open.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class AuthService;

// auth null: an AuthService over the application's client, made now.
QCoro::Task<> signOutTellingFailure(std::shared_ptr<AuthService> auth, QPointer<QWidget> toastWindow);

} // namespace kelvra
