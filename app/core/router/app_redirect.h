#pragma once
// The global redirect: every navigation passes here before a route is matched. It reads
// the session guard and the service gates (a snapshot taken for each run) and answers
// where the user may go. It performs no I/O.

#include "core/router/pending_deep_link.h"
#include "core/services/maintenance_feature.h"
#include "core/user/age/age_bracket.h"

#include <QString>
#include <functional>
#include <optional>

namespace kelvra {

struct RedirectInputs {
    // Session guard.
    bool isInitialized = false;
    bool isLoggedIn = false;
    bool isPasswordRecovery = false;
    bool presentationSeen = false;
    bool hasProfile = false;
    bool onboardingCompleted = false;
    bool isGuardianUser = false;
    AgeBracket ageBracket = AgeBracket::under14;
    // Service gates.
    bool fullyDown = false;
    std::function<bool(MaintenanceFeature)> featureDown; // null: no feature is down
    bool suspended = false;
    bool usageBlocked = false;
    bool aiAllowed = true;
};

[[nodiscard]] bool isPublicLocation(const QString &location);

// nullopt: stay. The pending slot is filled (signed out, guard not ready) or consumed
// (onboarding done, leaving the sign-in pages).
[[nodiscard]] std::optional<QString> appRedirect(const QString &location, const RedirectInputs &in,
                                                 PendingDeepLink &pending);

} // namespace kelvra
