#pragma once
// The features that can be under maintenance one by one, with their wire keys (used in the
// status document and after "/manutencao/") and their labels for sentences.

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

// Order matters: it is the order of every list of all features.
enum class MaintenanceFeature { questions, simulations, timer, studyCycle, ai };

// Every feature, in the enumeration's order.
[[nodiscard]] const QList<MaintenanceFeature> &allMaintenanceFeatures();
[[nodiscard]] QString maintenanceFeatureKey(MaintenanceFeature feature);
// The Portuguese label with its article ("o Banco de Questões").
[[nodiscard]] QString maintenanceFeatureLabel(MaintenanceFeature feature);
// The feature with exactly that wire key; nullopt for any other text.
[[nodiscard]] std::optional<MaintenanceFeature> maintenanceFeatureFromKey(const QString &key);
// The feature a location belongs to (the query is ignored); nullopt for other locations,
// including a path that only begins with the same letters ("/questionsx").
[[nodiscard]] std::optional<MaintenanceFeature> maintenanceFeatureForLocation(const QString &location);

} // namespace kelvra
