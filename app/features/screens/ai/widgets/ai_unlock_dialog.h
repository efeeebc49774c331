#pragma once
// The dialog that celebrates the AI tutor becoming available. This form shows nothing
// yet and completes at once.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class AiUnlockDialog {
public:
    // Completes when the dialog has closed.
    static QCoro::Task<> show(QWidget *context);
};

} // namespace kelvra
