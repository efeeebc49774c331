#pragma once
// The welcome to the beta shown once on the Today tab. This form has nothing to show yet:
// it answers false until the flow lands.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class BetaWelcomeFlow {
public:
    // Whether it showed something.
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
