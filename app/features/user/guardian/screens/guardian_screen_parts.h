#pragma once
// What the guardian entry screens share: going to a location through the router that
// shows them (the application's when they stand alone), the session as they read it,
// and the notice box and the teal message block.

#include <QCoroTask>
#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

namespace kelvra {

class GuardianButton;

namespace guardian_screen {

// Through the widget's router, else the application's when there is one.
void go(const QWidget *from, const QString &location, const QVariant &extra = {});

// The guard has finished its start.
[[nodiscard]] bool sessionReady();
// Someone is signed in and it is not a guardian account.
[[nodiscard]] bool studentSession();
// A guardian account is signed in.
[[nodiscard]] bool guardianSession();
// The signed-in user's id, empty without one.
[[nodiscard]] QString currentUserId();

// Signs the account open on this device out (the service lives in the coroutine's frame).
QCoro::Task<> signOutHere();

// The box of the sign-in view's error (red) or notice (teal); hidden without a text.
[[nodiscard]] QLabel *noticeBox();
void showNotice(QLabel *box, const QString &text, bool error);

// A teal icon over a text (13.5, secondary) and, when given, a button below: the
// content of the notices on the split layout.
[[nodiscard]] QWidget *iconMessage(char32_t icon, const QString &text, GuardianButton *action = nullptr,
                                   GuardianButton *second = nullptr);

} // namespace guardian_screen
} // namespace kelvra
