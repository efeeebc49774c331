#pragma once
// One page of the student's simulations as the list request answers it: the page's rows
// in reply order and the group's total on the server, when the reply says it.

#include "features/screens/simulations/models/simulation_list_item.h"

#include <QList>
#include <optional>

namespace kelvra {

struct SimulationListResult {
    QList<SimulationListItem> data;
    std::optional<qint64> total;
};

} // namespace kelvra
