#include "features/screens/study_cycle/widgets/library/export_group_sheet.h"

#include "core/widgets/app_message.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"

namespace kelvra {

QCoro::Task<> ExportGroupSheet::show(QWidget *context, StudyCycleController *, StudyCycleGroup)
{
    if (context)
        AppMessage::info(context, QString::fromUtf8(kCycleExportPending));
    co_return;
}

QCoro::Task<> LibraryPublishSheet::show(QWidget *context, LibraryAccess, StudyCycleController *, StudyCycleGroup)
{
    if (context)
        AppMessage::info(context, QString::fromUtf8(kCycleLibraryPending));
    co_return;
}

} // namespace kelvra
