#pragma once
// The test control "focus_fixture", which benchmarks build their large sets of sessions and
// racing students with, and the seed step that takes out of an older data file the
// race-only students it once had (their sessions had no profile behind them, so no board
// could show them).

namespace kelvra::backend {

class ApiCatalogue;

namespace focus {

void registerFocusFixture(ApiCatalogue &catalogue);

} // namespace focus
} // namespace kelvra::backend
