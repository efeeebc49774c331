#pragma once
// The offer of a newer desktop version. This form has no update to offer yet: it answers
// false until the self-update lands.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class DesktopUpdateDialog {
public:
    // Whether a dialog was shown; completes when it has closed.
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
