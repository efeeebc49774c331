#pragma once
// What the guardian panel's sections share: the yes/no confirmation of a destructive
// action (the panel's account and link actions, the invitation's decline).

#include <QCoroTask>
#include <QString>

class QWidget;

namespace kelvra {

// The app's dialog with the orange warning icon, title, message, a destructive confirm
// action and "Cancelar". True only when the confirm action was pressed; "Cancelar" and a
// dismissal (a tap outside, Escape) answer false.
QCoro::Task<bool> guardianConfirm(QWidget *context, QString confirmLabel, QString message, QString title);

} // namespace kelvra
