#pragma once
// A small turning progress ring (the editor's loading state and its saving "Salvar").

#include "platform/ui/busy_ring.h"

namespace kelvra {

class AvatarBusyRing : public ui::BusyRing {
    Q_OBJECT
public:
    explicit AvatarBusyRing(int size, QWidget *parent = nullptr);
};

} // namespace kelvra
