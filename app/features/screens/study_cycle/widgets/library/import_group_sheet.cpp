#include "features/screens/study_cycle/widgets/library/import_group_sheet.h"

#include "core/widgets/app_message.h"

namespace kelvra {

QCoro::Task<std::optional<QString>> ImportGroupSheet::show(QWidget *context, StudyCycleController *)
{
    if (context)
        AppMessage::info(context, QString::fromUtf8(kCycleImportPending));
    co_return std::nullopt;
}

} // namespace kelvra
