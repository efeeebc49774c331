/*
 * Decides where a navigation may go by running ordered rules over a location and a snapshot of
 * session and service state. Maintenance speaks first, then guardian accounts, public pages,
 * start-up, password recovery and finally the signed-in or signed-out rules. The first rule that
 * settles the matter ends the run, so moving one changes who sees what. A location saved in the
 * pending slot during start-up or sign-in is taken out again once an onboarded user leaves an
 * entry page.
 */
#include "core/router/app_redirect.h"

#include <QStringList>

namespace kelvra {

namespace {
const QString kHome = QStringLiteral("/hoje");

// A rule's verdict: no opinion (the next rule decides), stay, or go elsewhere.
struct Verdict {
    // Tells a stay from no opinion, since both leave the target empty.
    bool decided = false;
    std::optional<QString> to;
    static Verdict pass() { return {}; }
    static Verdict stay() { return {true, std::nullopt}; }
    static Verdict go(QString location) { return {true, std::move(location)}; }
};

bool featureDown(const RedirectInputs &in, MaintenanceFeature f)
{
    // Calling an empty std::function throws, so the null test comes first.
    return in.featureDown && in.featureDown(f);
}

Verdict maintenanceRule(const QString &location, const RedirectInputs &in)
{
    if (in.fullyDown) {
        // The maintenance page must be let through, or it would be redirected to itself.
        if (location.startsWith(QLatin1String("/manutencao")))
            return Verdict::stay();
        return Verdict::go(QStringLiteral("/manutencao"));
    }
    if (location.startsWith(QLatin1String("/manutencao"))) {
        // "/manutencao/abc?x=1" loses its query and splits into "manutencao" and "abc", so segment
        // 1 is the feature key.
        const QStringList segments = location.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (segments.size() >= 2) {
            if (const auto f = maintenanceFeatureFromKey(segments.at(1)); f && featureDown(in, *f))
                return Verdict::stay();
        }
        return Verdict::go(kHome);
    }
    if (const auto f = maintenanceFeatureForLocation(location); f && featureDown(in, *f))
        return Verdict::go(QStringLiteral("/manutencao/") + maintenanceFeatureKey(*f));
    return Verdict::pass();
}

// Rules 7.x for a signed-in user; nullopt: stay.
std::optional<QString> signedInRule(const QString &location, const RedirectInputs &in, PendingDeepLink &pending)
{
    if (in.suspended) {
        if (location.startsWith(QLatin1String("/conta-suspensa")))
            return std::nullopt;
        return QStringLiteral("/conta-suspensa");
    }
    if (location.startsWith(QLatin1String("/conta-suspensa")))
        return kHome;
    if (!in.hasProfile || !in.onboardingCompleted) {
        if (location == QLatin1String("/onboarding"))
            return std::nullopt;
        return QStringLiteral("/onboarding");
    }
    // Reached only after onboarding is complete, so a saved link survives until then; with none
    // saved, home.
    if (location.startsWith(QLatin1String("/auth")) || location == QLatin1String("/onboarding")
        || location == QLatin1String("/reset-password"))
        return pending.consume().value_or(kHome);
    if (in.usageBlocked) {
        if (location == QLatin1String("/tempo-esgotado"))
            return std::nullopt;
        return QStringLiteral("/tempo-esgotado");
    }
    if (location == QLatin1String("/tempo-esgotado"))
        return kHome;
    if (location.startsWith(QLatin1String("/ai-chat")) && (in.ageBracket == AgeBracket::under14 || !in.aiAllowed))
        return kHome;
    return std::nullopt;
}
} // namespace

bool isPublicLocation(const QString &location)
{
    for (const char *prefix : {"/olimpiadas", "/calendario-olimpico", "/simulations/join", "/responsavel"}) {
        if (location.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

std::optional<QString> appRedirect(const QString &location, const RedirectInputs &in, PendingDeepLink &pending)
{
    if (location != QLatin1String("/")) {
        if (const Verdict v = maintenanceRule(location, in); v.decided)
            return v.to;
    }
    if (location == QLatin1String("/") || location == QLatin1String("/presentation"))
        return std::nullopt;
    // Ahead of the public check: a guardian opening "/olimpiadas" is still sent to "/responsavel".
    if (in.isInitialized && in.isLoggedIn && in.isGuardianUser) {
        if (location.startsWith(QLatin1String("/responsavel")))
            return std::nullopt;
        return QStringLiteral("/responsavel");
    }
    if (isPublicLocation(location))
        return std::nullopt;
    if (!in.isInitialized) {
        pending.save(location);
        return QStringLiteral("/");
    }
    // Tested before the login state, so a recovery session cannot skip to the app.
    if (in.isPasswordRecovery) {
        if (location == QLatin1String("/reset-password"))
            return std::nullopt;
        return QStringLiteral("/reset-password");
    }
    if (in.isLoggedIn)
        return signedInRule(location, in, pending);
    if (location.startsWith(QLatin1String("/auth")))
        return std::nullopt;
    // Public pages and "/auth" have already returned, so they never fill the slot.
    pending.save(location);
    return in.presentationSeen ? QStringLiteral("/auth") : QStringLiteral("/presentation");
}

} // namespace kelvra
