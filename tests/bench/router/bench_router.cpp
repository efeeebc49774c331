// Resolving a location through a global redirect shaped like the application's (gates
// read in order, prefix tests, a pending-link slot) and a table of about sixty routes
// with nesting, parameters and redirect-only entries.

#include "platform/router/route_table.h"

#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Inputs of the global redirect. The defaults describe a signed-in, onboarded user without
// restrictions, for whom an ordinary page such as /hoje passes every gate.
struct Gates {
    bool initialized = true;
    bool loggedIn = true;
    bool recovery = false;
    bool suspended = false;
    bool onboarded = true;
    bool blocked = false;
    bool aiAllowed = true;
    bool guardian = false;
    bool presentationSeen = true;
    QString pendingLink;
};

QWidget *none(const RouteState &)
{
    return nullptr;
}

Route page(const char *path, std::vector<Route> children = {})
{
    return {.path = path, .builder = none, .routes = std::move(children)};
}

// A route with a redirect and no builder. The target is copied into the closure, because the
// function lives on in the table.
Route alias(const char *path, const char *target)
{
    const QString to = QString::fromLatin1(target);
    return {.path = path, .redirect = [to](const RouteState &) { return std::optional<QString>(to); }};
}

// Literal entries stand ahead of parameter ones that could also fit: dashboard before :groupId,
// /profile/_ before /profile/:username. The /profile/:username group stays at the end, because the
// last_in_table case looks up one of its children.
std::vector<Route> table()
{
    return {
        page("/"),
        page("/presentation"),
        page("/manutencao", {page(":feature")}),
        page("/tempo-esgotado"),
        page("/responsavel", {page("entrar"), page("convite")}),
        page("/conta-suspensa"),
        page("/onboarding"),
        page("/auth"),
        page("/auth/signup"),
        page("/reset-password"),
        {.path = "/hoje", .builder = none, .pageKey = "main-shell"},
        {.path = "/praticar", .builder = none, .pageKey = "main-shell"},
        {.path = "/liga", .builder = none, .pageKey = "main-shell"},
        {.path = "/eu", .builder = none, .pageKey = "main-shell"},
        {.path = "/debug", .builder = none, .pageKey = "main-shell"},
        {.path = "/home",
         .redirect = [](const RouteState &s) -> std::optional<QString> {
             const QString tab = s.queryParameter(QStringLiteral("tab"));
             if (tab == QLatin1String("2"))
                 return QStringLiteral("/praticar");
             if (tab == QLatin1String("3"))
                 return QStringLiteral("/eu");
             if (tab == QLatin1String("4"))
                 return QStringLiteral("/debug");
             return QStringLiteral("/hoje");
         }},
        alias("/dashboard", "/hoje"),
        alias("/study", "/praticar"),
        alias("/trails", "/praticar"),
        alias("/profile", "/eu"),
        page("/calendario-olimpico"),
        alias("/ranking", "/liga"),
        page("/timer", {page("history")}),
        page("/ciclo-de-estudos", {page("dashboard"), page(":groupId")}),
        page("/questions", {page(":id")}),
        page("/enem", {page(":id")}),
        page("/simulations",
             {page("config"), page("room/:roomId"), page("exam/:roomId"),
              page("results/:roomId", {page("gabarito")}), page("waiting-results/:roomId"),
              page("history", {page(":roomId")}), page("join/:code")}),
        page("/olimpiadas", {page(":slug")}),
        page("/ai-chat"),
        page("/achievements"),
        page("/noticias-e-avisos"),
        page("/config", {page("responsavel"), page("update-profile")}),
        alias("/profile/_", "/eu"),
        page("/profile/:username",
             {page("edit"), page("seguidores"), page("seguindo"), page("avatar"), page("conquistas")}),
    };
}

// Compares characters, not path segments: /auth covers /auth/signup, and /simulations/join covers
// /simulations/join/abc.
bool startsWith(const QString &location, const char *prefix)
{
    return location.startsWith(QLatin1String(prefix));
}

// Returns the gate function; nullopt means stay, a string means go there. The first gate that
// applies decides, so their order is part of the behaviour. Gates that send the user to a page let
// that page through, or the redirect would point at itself. The state is held by reference and
// must outlive the function.
RedirectFn globalRedirect(Gates &g)
{
    return [&g](const RouteState &s) -> std::optional<QString> {
        const QString &loc = s.location;
        if (loc != QLatin1String("/") && startsWith(loc, "/manutencao"))
            return QStringLiteral("/hoje");
        if (loc == QLatin1String("/") || loc == QLatin1String("/presentation"))
            return std::nullopt;
        // Ahead of the open pages below, so a guardian is kept to /responsavel even when asking
        // for /olimpiadas.
        if (g.initialized && g.loggedIn && g.guardian)
            return startsWith(loc, "/responsavel") ? std::nullopt : std::optional<QString>("/responsavel");
        // These pass at this point whether or not the session is initialized or signed in, so a
        // join link opens while signed out.
        if (startsWith(loc, "/olimpiadas") || startsWith(loc, "/calendario-olimpico") ||
            startsWith(loc, "/simulations/join") || startsWith(loc, "/responsavel"))
            return std::nullopt;
        if (!g.initialized) {
            // Only the first location asked for is kept; later ones before initialization do not
            // replace it.
            if (g.pendingLink.isEmpty())
                g.pendingLink = loc;
            return QStringLiteral("/");
        }
        // Must precede the signed-in gates, one of which sends /reset-password to /hoje.
        if (g.recovery)
            return loc == QLatin1String("/reset-password") ? std::nullopt : std::optional<QString>("/reset-password");
        if (g.loggedIn) {
            if (g.suspended)
                return startsWith(loc, "/conta-suspensa") ? std::nullopt : std::optional<QString>("/conta-suspensa");
            if (startsWith(loc, "/conta-suspensa"))
                return QStringLiteral("/hoje");
            if (!g.onboarded)
                return loc == QLatin1String("/onboarding") ? std::nullopt : std::optional<QString>("/onboarding");
            if (startsWith(loc, "/auth") || loc == QLatin1String("/onboarding") || loc == QLatin1String("/reset-password"))
                return QStringLiteral("/hoje");
            if (g.blocked)
                return loc == QLatin1String("/tempo-esgotado") ? std::nullopt : std::optional<QString>("/tempo-esgotado");
            if (loc == QLatin1String("/tempo-esgotado"))
                return QStringLiteral("/hoje");
            if (startsWith(loc, "/ai-chat") && !g.aiAllowed)
                return QStringLiteral("/hoje");
            return std::nullopt;
        }
        // The prefix lets /auth/signup through as well; every other location still undecided here
        // goes to sign-in or the presentation.
        if (startsWith(loc, "/auth"))
            return std::nullopt;
        return g.presentationSeen ? QStringLiteral("/auth") : QStringLiteral("/presentation");
    };
}

// Times one location under the given session state. A first lookup outside the loop stops the run
// if the location does not resolve, and supplies the final location and redirect count for the
// label. gates is declared before routes because the redirect keeps a reference to it.
void resolveLocation(benchmark::State &state, const char *location, bool signedIn, bool onboarded)
{
    state.counters["budget_ms"] = 16;
    Gates gates;
    gates.loggedIn = signedIn;
    gates.onboarded = onboarded;
    const RouteTable routes(table(), globalRedirect(gates));
    const QString target = QString::fromLatin1(location);
    const Resolution check = routes.resolve(target);
    if (!check.ok()) {
        state.SkipWithError("location does not resolve");
        return;
    }
    for (auto _ : state) {
        Resolution r = routes.resolve(target);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(check.location.toStdString() + " after " + std::to_string(check.redirectCount()) + " redirect(s)");
}

} // namespace

BENCHMARK_CAPTURE(resolveLocation, tab, "/hoje", true, true);
// Three levels deep: /simulations, results/:roomId with 7f3c2a as the room, then gabarito.
BENCHMARK_CAPTURE(resolveLocation, deep_nested, "/simulations/results/7f3c2a/gabarito", true, true);
BENCHMARK_CAPTURE(resolveLocation, last_in_table, "/profile/maria.silva/conquistas?from=liga", true, true);
BENCHMARK_CAPTURE(resolveLocation, route_redirect, "/home?tab=3", true, true);
// Signed out, so the last gate answers /auth, which is itself let through.
BENCHMARK_CAPTURE(resolveLocation, signed_out_redirect, "/ciclo-de-estudos/dashboard?range=26&group=g1", false, true);
// The onboarding gate gives /onboarding here, whereas the alias by itself would lead to /eu.
BENCHMARK_CAPTURE(resolveLocation, not_onboarded, "/profile/_", true, false);

KELVRA_BENCHMARK_MAIN();
