#pragma once
// The notice that a suspension of the account has ended.
// This form has nothing to show yet: it answers false until the notices land.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class AccountReturnedNotice {
public:
    // Shows the notice over context's window when there is one; whether it showed something.
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
