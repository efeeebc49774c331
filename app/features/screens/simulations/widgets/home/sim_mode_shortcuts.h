#pragma once
// One card per main simulation mode (classic, lightning, duel, official) that opens the
// new-simulation configuration with that mode chosen: a row sharing the width on the
// desktop, a sideways-scrolling strip of fixed-width cards on a phone. The duel opens a
// room; the other three a solo simulation.

#include "features/screens/simulations/models/simulation_mode.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelvra {

class Responsive;

// A mode's card face: name, description line, accent and icon.
struct SimModeCardFace {
    QString name;
    QString description;
    QColor accent;
    char32_t icon = 0;

    [[nodiscard]] static SimModeCardFace of(SimulationMode mode);
};

// `_openMode`'s location: "/simulations/config?solo=…&type=olympiad&mode=…".
[[nodiscard]] QString simModeLocation(SimulationMode mode);
// `_openMode`: pushes that location on the router of context.
void openMode(QWidget *context, SimulationMode mode);

class SimModeShortcutsRow : public QWidget {
    Q_OBJECT
public:
    explicit SimModeShortcutsRow(const Responsive &r, QWidget *parent = nullptr);
};

class SimModeShortcutsStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 150;

    explicit SimModeShortcutsStrip(const Responsive &r, QWidget *parent = nullptr);
};

} // namespace kelvra
