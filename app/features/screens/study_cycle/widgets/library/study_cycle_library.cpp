#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"

#include "core/widgets/app_message.h"

namespace kelvra {

QCoro::Task<std::optional<QString>> StudyCycleLibrary::show(QWidget *context, StudyCycleController *)
{
    if (context)
        AppMessage::info(context, QString::fromUtf8(kCycleLibraryPending));
    co_return std::nullopt;
}

} // namespace kelvra
