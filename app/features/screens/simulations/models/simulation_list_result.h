#pragma once
// One page of the student's simulations as the list request answers it: the page's rows
// in reply order and the group's total on the server, when the reply says it.

#include "platform/json/json.h"

#include <QList>
#include <optional>

namespace kelvra {

struct SimulationListResult {
    QList<Json> data; // the reply's rows as sent
    std::optional<int> total;
};

} // namespace kelvra
