#pragma once
// The command palette opened with Ctrl+K. This form opens nothing yet: it completes at
// once until the palette lands.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class CommandPalette {
public:
    // Completes when the palette has closed; never fails.
    static QCoro::Task<> show(QWidget *context);
};

} // namespace kelvra
