#include "features/screens/ai/widgets/ai_unlock_dialog.h"

namespace kelvra {

QCoro::Task<> AiUnlockDialog::show(QWidget *)
{
    co_return;
}

} // namespace kelvra
