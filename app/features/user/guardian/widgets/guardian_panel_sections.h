#pragma once
// What the guardian panel's sections share: the yes/no confirmation of a destructive
// action (the panel's account and link actions, the invitation's decline).

#include <QCoroTask>
#include <memory>
#include <QString>

class QWidget;

namespace kelvra {

class GuardianPanelController;

// The app's dialog with the orange warning icon, title, message, a destructive confirm
// action and "Cancelar". True only when the confirm action was pressed; "Cancelar" and a
// dismissal (a tap outside, Escape) answer false.
QCoro::Task<bool> guardianConfirm(QWidget *context, QString confirmLabel, QString message, QString title);
// "Sair" asks first, as the student's does; then signs the guardian out through the
// controller when it is still there.
QCoro::Task<> guardianConfirmSignOut(QWidget *context, std::weak_ptr<GuardianPanelController> controller);

} // namespace kelvra
