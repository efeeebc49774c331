/*
 * Sets up the scaling host for a panel, which must not be null because its shadow margins are read
 * before the body runs.
 */
#include "features/user/presentation/stages/stage_fit.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"

namespace kelvra {

StageFit::StageFit(StagePanel *panel, QWidget *parent)
    : ui::ScaledWidgetGroup(panel, stage_palette::DesignWidth, panel->shadowMargins(), parent), m_panel(panel)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without this flag a layout would not ask for a height that follows the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

} // namespace kelvra

#include "moc_stage_fit.cpp"
