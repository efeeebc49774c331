#pragma once
// A chip naming a simulation's mode in its colour: icon and bold label on a light fill
// with a border. The classic mode shows nothing and takes no space.

#include "features/screens/simulations/models/simulation_mode.h"

#include <QWidget>

namespace kelvra {

class SimModeChip : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFill = 0.12;
    static constexpr double kBorder = 0.35;
    static constexpr qreal kIconSize = 12;
    static constexpr qreal kLabelSize = 11;

    explicit SimModeChip(SimulationMode mode, QWidget *parent = nullptr);

    [[nodiscard]] SimulationMode mode() const { return m_mode; }
    [[nodiscard]] QString label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SimulationMode m_mode;
};

} // namespace kelvra
