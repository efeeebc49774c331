#include "core/update/desktop_update_dialog.h"

namespace kelvra {

QCoro::Task<bool> DesktopUpdateDialog::maybeShow(QWidget *)
{
    co_return false;
}

} // namespace kelvra
