#pragma once
// The server-driven dialogs offered when the user arrives on the home shell: up to three
// pending ones, one after another, never on the entries of a run in which the user signed
// in. Each is reported as shown (not waited for) and answered: a button answers before the
// dialog closes, a dismissal (outside tap or back, unless forced) answers "dismiss", and a
// chosen button's safe route is pushed over the shell once the dialog has closed.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class AuthGuardProvider;
struct AdminDialog;

class AdminDialogNotice {
public:
    static constexpr int kMaxPerEntry = 3;
    static constexpr char32_t kDialogGlyph = 0xE235; // megaphone

    // Whether any dialog was shown.
    static QCoro::Task<bool> maybeShow(QWidget *context, AuthGuardProvider &guard);
};

} // namespace kelvra
