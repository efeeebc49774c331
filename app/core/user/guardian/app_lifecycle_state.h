#pragma once
// The application's lifecycle states as the usage tracker observes them, and how the
// desktop's application states map onto them. On a desktop every loss of focus of the
// window arrives as "inactive".

#include <Qt>
#include <optional>

namespace kelvra {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// Active → resumed, Inactive → inactive, Hidden → hidden, Suspended → paused.
[[nodiscard]] std::optional<AppLifecycleState> lifecycleStateFor(Qt::ApplicationState state);

} // namespace kelvra
