#include "core/services/account_returned_notice.h"

namespace kelvra {

QCoro::Task<bool> AccountReturnedNotice::maybeShow(QWidget *)
{
    co_return false;
}

} // namespace kelvra
