#include "features/pages/home/widgets/command_palette.h"

namespace kelvra {

QCoro::Task<> CommandPalette::show(QWidget *)
{
    co_return;
}

} // namespace kelvra
