/*
 * Turns a takeaway value into its widget, picking the StatsTakeaway factory by tone; the neutral
 * tone leaves the switch, so the closing return also covers a value outside the enum.
 */
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_takeaway.h"

#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"

namespace kelvra {

QWidget *mySimTakeawayView(const MySimTakeaway &takeaway)
{
    switch (takeaway.tone) {
    case MySimTakeaway::Tone::good: return StatsTakeaway::good(takeaway.text, takeaway.detail);
    case MySimTakeaway::Tone::attention: return StatsTakeaway::attention(takeaway.text, takeaway.detail);
    case MySimTakeaway::Tone::neutral: break;
    }
    return StatsTakeaway::neutral(takeaway.text, takeaway.detail);
}

} // namespace kelvra
