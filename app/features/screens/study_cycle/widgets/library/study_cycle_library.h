#pragma once
// The shared-cycle library browser, as the cycle screens open it. The browser itself is
// still being built: for now the entry says so in a toast and installs nothing.

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class StudyCycleController;

inline constexpr char kCycleLibraryPending[] = "A biblioteca de ciclos ainda está sendo construída. Em breve dá para usar!";

class StudyCycleLibrary {
public:
    // Completes with the id of the group installed, or none.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, StudyCycleController *controller);
};

} // namespace kelvra
