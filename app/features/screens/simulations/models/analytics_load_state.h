#pragma once
// Where one load of the performance dashboard stands.

namespace kelvra {

enum class AnalyticsLoadState { idle, loading, loaded, error };

} // namespace kelvra
