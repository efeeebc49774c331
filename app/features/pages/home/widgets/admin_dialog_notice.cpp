#include "features/pages/home/widgets/admin_dialog_notice.h"

namespace kelvra {

QCoro::Task<bool> AdminDialogNotice::maybeShow(QWidget *, AuthGuardProvider &)
{
    co_return false;
}

} // namespace kelvra
