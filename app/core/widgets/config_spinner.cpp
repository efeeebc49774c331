/*
 * Passes side and colour to the busy ring with a fixed pen and a 900 ms period.
 */
#include "core/widgets/config_spinner.h"

namespace kelvra {

ConfigSpinner::ConfigSpinner(int side, QColor color, QWidget *parent)
    : ui::BusyRing(side, {.color = std::move(color), .stroke = 1.5, .strokeShare = 0.16, .period = std::chrono::milliseconds(900)},
                   parent)
{
}

} // namespace kelvra

#include "moc_config_spinner.cpp"
