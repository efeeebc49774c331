#pragma once
// A stage's panel fitted into whatever box the layout offers: laid out at the design
// width of 372, scaled down (never up) to fit, and centred. The panel's widgets keep
// their input, so the interactive stages can be tapped at any scale.

#include "platform/ui/scaled_widget_group.h"

namespace kelvra {

class StagePanel;

class StageFit : public ui::ScaledWidgetGroup {
    Q_OBJECT
public:
    explicit StageFit(StagePanel *panel, QWidget *parent = nullptr);

    [[nodiscard]] StagePanel *panel() const { return m_panel; }

private:
    StagePanel *m_panel;
};

} // namespace kelvra
