#pragma once
// The backend's queue of operator dialogs for the signed-in student, over three remote
// procedures: the next pending one, the report that it was shown, and the answer (with
// the platform "windows" and the build's version name). Holds no state; every failure is
// swallowed: no dialog, nothing reported, or false.

#include "core/services/admin_dialog.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

class AdminDialogService {
public:
    static AdminDialogService &instance();

    // "me_dialog_next"; none on any error or an unreadable reply.
    QCoro::Task<std::optional<AdminDialog>> next();
    // "me_dialog_shown"; errors are ignored.
    QCoro::Task<> markShown(QString dialogId);
    // "me_dialog_answer"; true only for a reply object whose "success" is true.
    QCoro::Task<bool> answer(QString dialogId, AdminDialogChoice choice);

private:
    AdminDialogService() = default;
};

} // namespace kelvra
