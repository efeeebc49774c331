#pragma once
// The demo simulations of the first Google test account: built when its first simulation
// list is asked for, played through the simulation procedures themselves.

#include "local_backend/server/api_catalogue.h"

namespace kelvra::backend {

void declareSimulationDemoSeed(ApiCatalogue &catalogue);
// Builds the caller's demo once, when the account is a demo account still waiting for it.
void consumeSimulationDemo(const ApiCatalogue &catalogue, RpcCall &call);

} // namespace kelvra::backend
