/*
 * Keeps at most one requested location and gives it out once.
 */
#include "core/router/pending_deep_link.h"

namespace kelvra {

void PendingDeepLink::save(const QString &location)
{
    if (m_location)
        return;
    if (location.startsWith(QLatin1String("/auth")))
        return;
    for (const char *entry : {"/", "/onboarding", "/reset-password", "/presentation"}) {
        if (location == QLatin1String(entry))
            return;
    }
    m_location = location;
}

std::optional<QString> PendingDeepLink::consume()
{
    auto out = std::move(m_location);
    // A moved-from optional still counts as set, so without reset() later saves would be ignored.
    m_location.reset();
    return out;
}

} // namespace kelvra
