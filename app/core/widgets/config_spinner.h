#pragma once
// The simulation screens' small spinning ring in one colour, its pen a share of its side.

#include "platform/ui/busy_ring.h"

namespace kelvra {

class ConfigSpinner : public ui::BusyRing {
    Q_OBJECT
public:
    ConfigSpinner(int side, QColor color, QWidget *parent = nullptr);
};

} // namespace kelvra
