#include "core/user/guardian/app_lifecycle_state.h"

namespace kelvra {

std::optional<AppLifecycleState> lifecycleStateFor(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
    }
    return std::nullopt;
}

} // namespace kelvra
