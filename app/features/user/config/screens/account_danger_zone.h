#pragma once
// The settings' two irreversible actions, each from the page that offers it and its
// controller. confirmLogout asks once and signs out; confirmDeleteAccount asks, then
// asks for the typed word (a dialog a tap outside does not close), then deletes. Both end
// at "/auth" with nothing to go back to; a failed deletion keeps the student on the page
// with the error toast. Every step after an await checks that the page is still there.

#include <QCoroTask>
#include <QPointer>

class QWidget;

namespace kelvra {

class ConfigController;

class AccountDangerZone {
public:
    static QCoro::Task<> confirmLogout(QWidget *context, ConfigController &controller);
    static QCoro::Task<> confirmDeleteAccount(QWidget *context, ConfigController &controller);
};

} // namespace kelvra
