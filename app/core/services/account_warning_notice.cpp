#include "core/services/account_warning_notice.h"

namespace kelvra {

QCoro::Task<bool> AccountWarningNotice::maybeShow(QWidget *)
{
    co_return false;
}

} // namespace kelvra
