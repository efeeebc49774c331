/*
 * Builds the route table: which location opens which page, with what arguments, and which
 * locations only redirect. Small factories produce the builders: placeholder pages named after
 * their screen, wrapped in a back guard unless bare, and tab pages that share one key so the shell
 * can be updated in place. Parsers turn path, query and extra values into arguments and fall back
 * to a default on unknown input. The closures run later, when a location is opened, so they
 * capture by value and hold no references to locals.
 */
#include "core/router/app_routes.h"

#include "core/router/default_transition.h"
#include "core/router/placeholder_screen.h"
#include "core/router/safe_back_guard.h"
#include "core/services/maintenance_feature.h"
#include "core/user/services/user_profile_service.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/splash/splash_screen.h"
#include "features/screens/time_up/time_up_screen.h"
#include "features/user/auth/auth_page.h"
#include "features/user/onboarding/onboarding_screen.h"

#include <QVariantMap>

namespace kelvra {

namespace {

// A screen that has not landed yet: its name and the arguments the route gave it.
PageBuilder screen(QString name, std::function<QStringList(const RouteState &)> args = {}, bool guard = true)
{
    // Captured by value because the builder runs after screen() has returned. An empty args gives
    // an empty list; calling it would throw.
    return [name, args, guard](const RouteState &s) -> QWidget * {
        QWidget *page = new PlaceholderScreen(name, args ? args(s) : QStringList{});
        // guarded() returns the widget to mount, so its result is what goes to the router, not
        // page itself.
        return guard ? guarded(page) : page;
    };
}

PageBuilder bare(QString name, std::function<QStringList(const RouteState &)> args = {})
{
    // The same builder without the back guard, used for example by the exam, suspension and
    // maintenance pages.
    return screen(std::move(name), std::move(args), false);
}

std::function<QStringList(const RouteState &)> param(const QString &label, const QString &name)
{
    // With label "sala" and name "roomId", "/simulations/room/42" gives the line "sala: 42".
    return [label, name](const RouteState &s) { return QStringList{label + QStringLiteral(": ") + s.pathParameter(name)}; };
}

RedirectFn to(QString location)
{
    // Ignores the state, so a query on the incoming location is not copied into the answer.
    return [location](const RouteState &) { return std::optional<QString>(location); };
}

// The five tabs share one page; the shell switches its tab when the key is kept.
Route tab(const char *path, int index)
{
    Route r;
    r.path = QString::fromLatin1(path);
    // Must stay identical in all five tab routes; a different key would make a tab change look
    // like a change of page.
    r.pageKey = QString::fromLatin1(kMainShellKey);
    r.builder = [index](const RouteState &) -> QWidget * { return new MainNavigationScreen(index); };
    r.update = [index](QWidget *page, const RouteState &) {
        // qobject_cast gives null for any other widget, and the update is then skipped.
        if (auto *shell = qobject_cast<MainNavigationScreen *>(page))
            shell->setTabIndex(index);
    };
    return r;
}

QString extraText(const RouteState &s, const char *key)
{
    // An extra that is no map, or lacks the key, ends as an empty string: toMap() gives an empty
    // map and value() an invalid QVariant.
    return s.extra.toMap().value(QString::fromLatin1(key)).toString();
}

} // namespace

QString homeTabLocation(const QString &tab)
{
    // These numbers differ from the indices given to tab(): "2" means "/praticar" here, which is
    // index 1 there. An empty, unknown or "1" value falls through to "/hoje".
    if (tab == QLatin1String("2"))
        return QStringLiteral("/praticar");
    if (tab == QLatin1String("3"))
        return QStringLiteral("/eu");
    if (tab == QLatin1String("4"))
        return QStringLiteral("/debug");
    return QStringLiteral("/hoje");
}

int dashboardRangeWeeks(const QString &range)
{
    // Compares text, so only the exact spellings pass: "26" gives 26, while "026", "8" and an
    // empty range give 12.
    for (const int weeks : {4, 12, 26, 52}) {
        if (range == QString::number(weeks))
            return weeks;
    }
    return 12;
}

SimulationConfigArgs simulationConfigArgs(const RouteState &s)
{
    SimulationConfigArgs a;
    // Only the exact text "true" counts; "1" or "TRUE" leave solo false. In the same way, a type
    // other than "enem", or none, becomes "olympiad".
    a.solo = s.queryParameter(QStringLiteral("solo")) == QLatin1String("true");
    a.type = s.queryParameter(QStringLiteral("type")) == QLatin1String("enem") ? QStringLiteral("enem") : QStringLiteral("olympiad");
    const QString mode = s.queryParameter(QStringLiteral("mode"));
    // Weekly and practice exist, but a link never opens them.
    for (const char *allowed : {"lightning", "duel", "official"}) {
        // A mode outside the list leaves a.mode at the struct's own default.
        if (mode == QLatin1String(allowed))
            a.mode = mode;
    }
    a.rivalId = s.queryParameter(QStringLiteral("rival"));
    a.rivalName = s.queryParameter(QStringLiteral("rival_name"));
    return a;
}

std::vector<Route> appRoutes()
{
    const auto simulationConfig = [](const RouteState &s) {
        const SimulationConfigArgs a = simulationConfigArgs(s);
        return QStringList{QStringLiteral("solo: %1").arg(a.solo ? "sim" : "não"), QStringLiteral("tipo: ") + a.type,
                           QStringLiteral("modo: ") + a.mode, QStringLiteral("rival: ") + a.rivalId};
    };
    const auto enemDetail = [](const RouteState &s) -> QWidget * {
        bool isInt = false;
        const int id = s.pathParameter(QStringLiteral("id")).toInt(&isInt);
        // "/enem/12" opens the detail with id 12; "/enem/abc", or a number too large for int,
        // opens the question list on the enem tab instead.
        if (!isInt)
            return guarded(new PlaceholderScreen(QStringLiteral("QuestionsScreen"), {QStringLiteral("aba: enem")}));
        return guarded(new PlaceholderScreen(QStringLiteral("EnemDetailScreen"), {QStringLiteral("id: %1").arg(id)}));
    };
    const auto maintenance = [](const RouteState &s) {
        const auto f = maintenanceFeatureFromKey(s.pathParameter(QStringLiteral("feature")));
        return QStringList{QStringLiteral("recurso: ") + (f ? maintenanceFeatureKey(*f) : QStringLiteral("todos"))};
    };
    const auto profileSelf = [](const RouteState &) -> std::optional<QString> {
        // Read when the redirect runs, not when the table is built, so a profile cached later
        // counts. A missing profile or an empty username goes to "/eu".
        const auto &profile = UserProfileService::instance().cachedProfile();
        if (profile && !profile->username.isEmpty())
            return QStringLiteral("/profile/") + profile->username;
        return QStringLiteral("/eu");
    };
    // One closure shared by the profile page and its children, which all take the name from
    // ":username".
    const auto user = param(QStringLiteral("usuário"), QStringLiteral("username"));
    const auto room = param(QStringLiteral("sala"), QStringLiteral("roomId"));

    // Child paths are relative: "room/:roomId" under "/simulations" is
    // "/simulations/room/:roomId". Literal paths stand ahead of a parameter that would also match
    // them, as "dashboard" before ":groupId" and "/profile/_" before "/profile/:username"; keep
    // that order when adding routes.
    return {
        {.path = "/", .builder = [](const RouteState &) -> QWidget * { return new SplashScreen; },
         .update = [](QWidget *page, const RouteState &) { static_cast<SplashScreen *>(page)->resume(); }},
        {.path = "/presentation", .builder = bare("PresentationScreen")},
        {.path = "/manutencao", .builder = bare("MaintenanceScreen", maintenance),
         .routes = {{.path = ":feature", .builder = bare("MaintenanceScreen", maintenance)}}},
        {.path = "/tempo-esgotado", .builder = [](const RouteState &) -> QWidget * { return new TimeUpScreen; }},
        {.path = "/responsavel",
         .builder = bare("GuardianHomeScreen", [](const RouteState &s) {
             // The type is checked because toString() would also convert a number; anything but a
             // real QString gives no lines.
             return s.extra.typeId() == QMetaType::QString ? QStringList{s.extra.toString()} : QStringList{};
         }),
         .routes = {{.path = "entrar", .builder = bare("GuardianVerifyScreen")},
                    {.path = "convite", .builder = bare("GuardianInviteScreen")}}},
        {.path = "/conta-suspensa", .builder = bare("AccountSuspendedScreen")},
        {.path = "/onboarding", .builder = [](const RouteState &) -> QWidget * { return new OnboardingScreen; }},
        {.path = "/auth", .builder = [](const RouteState &) -> QWidget * { return new AuthPage(AuthMode::login); }},
        {.path = "/auth/signup", .builder = [](const RouteState &) -> QWidget * { return new AuthPage(AuthMode::signup); }},
        {.path = "/reset-password", .builder = bare("ResetPasswordScreen")},
        tab("/hoje", 0), tab("/praticar", 1), tab("/liga", 2), tab("/eu", 3), tab("/debug", 4),
        {.path = "/home", .redirect = [](const RouteState &s) {
             // "/home?tab=3" goes to "/eu"; "/home" alone goes to "/hoje".
             return std::optional<QString>(homeTabLocation(s.queryParameter(QStringLiteral("tab"))));
         }},
        {.path = "/dashboard", .redirect = to("/hoje")},
        {.path = "/study", .redirect = to("/praticar")},
        {.path = "/trails", .redirect = to("/praticar")},
        {.path = "/profile", .redirect = to("/eu")},
        {.path = "/calendario-olimpico", .builder = screen("CalendarScreen")},
        {.path = "/ranking", .redirect = to("/liga")},
        {.path = "/timer",
         .builder = screen("TimerScreen", [](const RouteState &s) {
             return QStringList{QStringLiteral("atividade: ") + extraText(s, "activityKey"),
                                QStringLiteral("meta: %1 min").arg(int(s.extra.toMap().value("targetMinutes").toDouble()))};
         }),
         .routes = {{.path = "history", .builder = screen("HistoryScreen")}}},
        {.path = "/ciclo-de-estudos", .builder = screen("StudyCycleScreen"),
         .routes = {{.path = "dashboard", .builder = screen("StudyCycleDashboardScreen", [](const RouteState &s) {
                         // "?range=26" shows 26 weeks, "?range=8" falls back to 12; the group is
                         // passed on as text.
                         return QStringList{QStringLiteral("semanas: %1").arg(dashboardRangeWeeks(s.queryParameter("range"))),
                                            QStringLiteral("grupo: ") + s.queryParameter("group")};
                     })},
                    {.path = ":groupId", .builder = screen("StudyGroupDetailScreen", param("grupo", "groupId"))}}},
        {.path = "/questions", .builder = screen("QuestionsScreen", [](const RouteState &s) { return QStringList{s.location}; }),
         .routes = {{.path = ":id", .builder = screen("QuestionDetailScreen", param("questão", "id"))}}},
        {.path = "/enem", .builder = screen("QuestionsScreen", [](const RouteState &) { return QStringList{"aba: enem"}; }),
         .routes = {{.path = ":id", .builder = enemDetail}}},
        {.path = "/simulations", .builder = screen("SimulationsScreen"),
         .routes = {{.path = "config", .builder = screen("SimulationConfigScreen", simulationConfig)},
                    {.path = "room/:roomId", .builder = screen("SimulationWaitScreen", room)},
                    {.path = "exam/:roomId", .builder = bare("SimulationExamScreen", room)},
                    {.path = "results/:roomId", .builder = screen("SimulationResultsScreen", room),
                     .routes = {{.path = "gabarito", .builder = screen("SimulationAnswerKeyScreen", room)}}},
                    {.path = "waiting-results/:roomId", .builder = bare("SimulationWaitingResultsScreen", room)},
                    {.path = "history", .builder = screen("SimulationHistoryScreen"),
                     .routes = {{.path = ":roomId", .builder = screen("SimulationHistoryScreen", room)}}},
                    {.path = "join/:code", .builder = bare("JoinRoomScreen", param("código", "code"))}}},
        {.path = "/olimpiadas", .builder = screen("OlympiadsScreen"),
         .routes = {{.path = ":slug", .builder = screen("OlympiadDetailScreen", param("olimpíada", "slug"))}}},
        {.path = "/ai-chat", .builder = screen("AiChatScreen", [](const RouteState &s) {
             return QStringList{QStringLiteral("mensagem: ") + extraText(s, "initialMessage")};
         })},
        {.path = "/achievements", .builder = screen("AchievementsScreen")},
        {.path = "/noticias-e-avisos", .builder = screen("AnnouncementsScreen")},
        {.path = "/config", .builder = screen("ConfigScreen"),
         .routes = {{.path = "responsavel", .builder = screen("TeenGuardianScreen")},
                    {.path = "update-profile", .builder = bare("ProfileUpdateScreen")}}},
        {.path = "/profile/_", .redirect = profileSelf},
        {.path = "/profile/:username", .builder = screen("ProfileViewScreen", user),
         .routes = {{.path = "edit", .builder = screen("ProfileEditScreen", user)},
                    {.path = "seguidores", .builder = screen("FollowListScreen", user)},
                    {.path = "seguindo", .builder = screen("FollowListScreen", user)},
                    {.path = "avatar", .builder = screen("AvatarEditorScreen", user)},
                    {.path = "conquistas", .builder = screen("PublicAchievementsScreen", user)}}},
    };
}

} // namespace kelvra
