/*
 * Keeps one yes-or-no setting per tour: only a stored true hides it, so false shows it like a
 * missing value.
 */
#include "core/services/app_tour_service.h"

#include "core/db/app_storage.h"

namespace kelvra {

bool AppTourService::shouldShowFeatureTour(const QString &tourKey)
{
    return AppStorage::settings().getBool(tourKey) != std::optional<bool>(true);
}

void AppTourService::markFeatureTourSeen(const QString &tourKey)
{
    AppStorage::settings().setBool(tourKey, true);
}

} // namespace kelvra
