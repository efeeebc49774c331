#pragma once
// The export of a group as a cycle file (".kvx") and the form that sends a group to the
// cycle library, as the group screen opens them. Both are still being built: for now each
// entry says so in a toast and changes nothing.

#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>

class QWidget;

namespace kelvra {

class StudyCycleController;

inline constexpr char kCycleExportPending[] = "A exportação de ciclos ainda está sendo construída. Em breve dá para usar!";

class ExportGroupSheet {
public:
    static QCoro::Task<> show(QWidget *context, StudyCycleController *controller, StudyCycleGroup group);
};

class LibraryPublishSheet {
public:
    static QCoro::Task<> show(QWidget *context, LibraryAccess access, StudyCycleController *controller, StudyCycleGroup group);
};

} // namespace kelvra
