/*
 * Maps maintenance features to their keys and labels and back, and finds the feature that an
 * in-app location belongs to. One table feeds the key, the label, the reverse lookup and the list
 * of all features; the location prefixes are kept apart, in maintenanceFeatureForLocation.
 */
#include "core/services/maintenance_feature.h"

#include <array>

namespace kelvra {

namespace {
struct FeatureNames {
    MaintenanceFeature feature;
    const char *key;
    const char *label; // UTF-8
};

// The row order becomes the order of allMaintenanceFeatures, so it has to follow the enumeration.
// A new feature needs a row here, a larger array size and, if it has pages, a prefix below.
constexpr std::array<FeatureNames, 5> kFeatureNames{{
    {MaintenanceFeature::questions, "questions", "o Banco de Questões"},
    {MaintenanceFeature::simulations, "simulations", "os Simulados"},
    {MaintenanceFeature::timer, "timer", "o Modo Foco"},
    {MaintenanceFeature::studyCycle, "study_cycle", "o Ciclo de Estudos"},
    {MaintenanceFeature::ai, "ai", "a Kelvra AI"},
}};

// A value without a row gets the first one, the questions, so the reference is valid for any
// input.
const FeatureNames &featureNamesOf(MaintenanceFeature feature)
{
    for (const auto &n : kFeatureNames) {
        if (n.feature == feature)
            return n;
    }
    return kFeatureNames.front();
}

bool isAtOrBelow(const QString &path, const char *root)
{
    const QLatin1String r(root);
    // The slash is part of the prefix, so "/timer/x" matches "/timer" but "/timers" does not.
    return path == r || path.startsWith(r + QLatin1Char('/'));
}
} // namespace

const QList<MaintenanceFeature> &allMaintenanceFeatures()
{
    static const QList<MaintenanceFeature> all = [] {
        QList<MaintenanceFeature> out;
        for (const auto &n : kFeatureNames)
            out << n.feature;
        return out;
    }();
    return all;
}

QString maintenanceFeatureKey(MaintenanceFeature feature)
{
    return QString::fromLatin1(featureNamesOf(feature).key);
}

QString maintenanceFeatureLabel(MaintenanceFeature feature)
{
    return QString::fromUtf8(featureNamesOf(feature).label);
}

std::optional<MaintenanceFeature> maintenanceFeatureFromKey(const QString &key)
{
    for (const auto &n : kFeatureNames) {
        if (key == QLatin1String(n.key))
            return n.feature;
    }
    return std::nullopt;
}

std::optional<MaintenanceFeature> maintenanceFeatureForLocation(const QString &location)
{
    // Cut at the first question mark: "/timer?x=1" is compared as "/timer".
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
