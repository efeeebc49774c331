#pragma once
// The study cycle engine's tables (study_cycle_tables.cpp).

namespace kelvra::backend {
class ApiCatalogue;
}

namespace kelvra::backend::cycle {

void declareCycleTables(ApiCatalogue &catalogue);

} // namespace kelvra::backend::cycle
