#include "features/screens/simulations/widgets/history/ui/stats_scale.h"

namespace kelvra::stats {

namespace {
double g_width = -1; // the interface thread's open scope, -1 for none
}

ScaleScope::ScaleScope(double windowWidth) : m_previous(g_width)
{
    g_width = windowWidth;
}

ScaleScope::~ScaleScope()
{
    g_width = m_previous;
}

Responsive rs(const QWidget *context)
{
    return g_width >= 0 ? Responsive::forWidth(g_width) : Responsive(context);
}

} // namespace kelvra::stats
