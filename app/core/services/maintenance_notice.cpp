#include "core/services/maintenance_notice.h"

namespace kelvra {

QCoro::Task<bool> MaintenanceNotice::maybeShow(QWidget *)
{
    co_return false;
}

} // namespace kelvra
