#pragma once
// The features that can be under maintenance, with their wire keys.

#include <QString>
#include <optional>

namespace kelvra {

enum class MaintenanceFeature { questions, simulations, timer, studyCycle, ai };

[[nodiscard]] QString maintenanceFeatureKey(MaintenanceFeature feature);
// The feature with that wire key; nullopt for any other text.
[[nodiscard]] std::optional<MaintenanceFeature> maintenanceFeatureFromKey(const QString &key);
// The feature a location belongs to (the query is ignored); nullopt for other locations.
[[nodiscard]] std::optional<MaintenanceFeature> maintenanceFeatureForLocation(const QString &location);

} // namespace kelvra
