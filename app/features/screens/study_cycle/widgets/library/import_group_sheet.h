#pragma once
// The import of a cycle file (".kvx"), as the cycle screens open it. The import itself is
// still being built: for now the entry says so in a toast and imports nothing.

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class StudyCycleController;

inline constexpr char kCycleImportPending[] = "A importação de ciclos ainda está sendo construída. Em breve dá para usar!";

class ImportGroupSheet {
public:
    // Completes with the new group's id, or none.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, StudyCycleController *controller);
};

} // namespace kelvra
