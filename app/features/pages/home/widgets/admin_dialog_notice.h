#pragma once
// The server-driven dialogs offered when the user arrives on the home shell (up to three,
// one after another, not right after a sign-in in this run). This form has none to show
// yet: it answers false until the dialogs land.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class AuthGuardProvider;

class AdminDialogNotice {
public:
    // Whether any dialog was shown.
    static QCoro::Task<bool> maybeShow(QWidget *context, AuthGuardProvider &guard);
};

} // namespace kelvra
