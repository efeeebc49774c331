#include "features/pages/home/widgets/beta_welcome_flow.h"

namespace kelvra {

QCoro::Task<bool> BetaWelcomeFlow::maybeShow(QWidget *)
{
    co_return false;
}

} // namespace kelvra
