#include "core/services/maintenance_feature.h"

#include <array>
#include <utility>

namespace kelvra {

namespace {
constexpr std::array<std::pair<MaintenanceFeature, const char *>, 5> kKeys{{
    {MaintenanceFeature::questions, "questions"},
    {MaintenanceFeature::simulations, "simulations"},
    {MaintenanceFeature::timer, "timer"},
    {MaintenanceFeature::studyCycle, "studyCycle"},
    {MaintenanceFeature::ai, "ai"},
}};

bool isAtOrBelow(const QString &path, const char *root)
{
    const QLatin1String r(root);
    return path == r || path.startsWith(r + QLatin1Char('/'));
}
} // namespace

QString maintenanceFeatureKey(MaintenanceFeature feature)
{
    for (const auto &[f, key] : kKeys) {
        if (f == feature)
            return QString::fromLatin1(key);
    }
    return {};
}

std::optional<MaintenanceFeature> maintenanceFeatureFromKey(const QString &key)
{
    for (const auto &[f, k] : kKeys) {
        if (key == QLatin1String(k))
            return f;
    }
    return std::nullopt;
}

std::optional<MaintenanceFeature> maintenanceFeatureForLocation(const QString &location)
{
    const QString path = location.section(QLatin1Char('?'), 0, 0);
    if (isAtOrBelow(path, "/questions") || isAtOrBelow(path, "/enem"))
        return MaintenanceFeature::questions;
    if (isAtOrBelow(path, "/simulations"))
        return MaintenanceFeature::simulations;
    if (isAtOrBelow(path, "/timer"))
        return MaintenanceFeature::timer;
    if (isAtOrBelow(path, "/ciclo-de-estudos"))
        return MaintenanceFeature::studyCycle;
    if (isAtOrBelow(path, "/ai-chat"))
        return MaintenanceFeature::ai;
    return std::nullopt;
}

} // namespace kelvra
