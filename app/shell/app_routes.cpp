/*
 * Holds the application's route table: which page a location builds, or which other location it
 * redirects to. Small helpers turn the matched RouteState into constructor arguments, taking ids
 * from the path, options from the query, and values handed over inside the application from the
 * extra. Many pages are wrapped in a back guard, some with "/hoje" named as the place to go back
 * to, and the pages left bare are bare on purpose where a comment says so. homeTabLocation() and
 * the simulation config functions stand outside the unnamed namespaces, so other code can call
 * them without the table.
 */
#include "shell/app_routes.h"

#include "core/router/default_transition.h"
#include "core/router/safe_back_guard.h"
#include "core/services/maintenance_feature.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/calendar/screens/calendar_screen.h"
#include "features/screens/account_suspended/account_suspended_screen.h"
#include "features/screens/ai/screens/ai_chat_route_args.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/announcements/screens/announcements_screen.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "features/screens/olympiads/screens/olympiad_detail_screen.h"
#include "features/screens/olympiads/screens/olympiads_screen.h"
#include "features/screens/questions/models/questions_route_params.h"
#include "features/screens/questions/screens/enem_detail_screen.h"
#include "features/screens/questions/screens/question_detail_screen.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "features/screens/simulations/screens/join_room_screen.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/screens/simulation_wait_screen.h"
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/splash/splash_screen.h"
#include "core/db/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/time_up/time_up_screen.h"
#include "features/screens/timer/history/screens/history_screen.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "features/user/auth/auth_page.h"
#include "features/user/auth/reset_password_screen.h"
#include "core/router/home_routes.h"
#include "features/user/achievements/achievements_screen.h"
#include "features/user/achievements/public_achievements_screen.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/config/screens/config_licenses_screen.h"
#include "features/user/config/screens/config_screen.h"
#include "features/user/config/screens/profile_update_screen.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/screens/profile_view_screen.h"
#include "features/user/config/screens/teen_guardian_screen.h"
#include "features/user/guardian/screens/guardian_home_screen.h"
#include "features/user/guardian/screens/guardian_invite_screen.h"
#include "features/user/guardian/screens/guardian_verify_screen.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/presentation/presentation_screen.h"

#include <QVariantMap>

namespace kelvra {

namespace {

// The question bank on the parameters of the whole link; the tab is the route's.
PageBuilder bank(std::optional<BankTab> initialTab)
{
    // The tab is captured by value because the builder runs long after bank() has returned.
    // "/questions" passes none and "/enem" passes BankTab::enem; both read their filters from the
    // whole link.
    return [initialTab](const RouteState &s) -> QWidget * {
        return guarded(new QuestionsScreen(QuestionsRouteParams::fromUri(s.uri), initialTab));
    };
}

RedirectFn to(QString location)
{
    // The state is ignored, so nothing of the old link's query is passed on: "/ranking?x=1" still
    // gives plain "/liga". The location is captured by value, as the function outlives this call.
    return [location](const RouteState &) { return std::optional<QString>(location); };
}

// The five tabs share one page; the shell switches its tab when the key is kept.
Route tab(const char *path, int index)
{
    Route r;
    r.path = QString::fromLatin1(path);
    // All five tabs must carry the same key; a tab with a key of its own would get a separate
    // shell page.
    r.pageKey = QString::fromLatin1(kMainShellKey);
    r.builder = [index](const RouteState &) -> QWidget * { return new MainNavigationScreen(index); };
    // The builder's index counts just for a newly made page. When the page is kept, this is what
    // moves it to the tab of the new location, and without it the shell would stay on the old one.
    // The cast leaves a page of another type alone.
    r.update = [index](QWidget *page, const RouteState &) {
        if (auto *shell = qobject_cast<MainNavigationScreen *>(page))
            shell->setTabIndex(index);
    };
    return r;
}

// A query value, none when the location has no such key.
std::optional<QString> queryValue(const RouteState &s, const char *key)
{
    const QString name = QString::fromLatin1(key);
    // Presence is tested apart from the value, so a key that is there but empty still gives a set
    // optional, which the page can tell from a missing key.
    return s.hasQueryParameter(name) ? std::optional<QString>(s.queryParameter(name)) : std::nullopt;
}

// The editor always works on the signed-in student's own avatar, whatever username the
// path names; back with nothing below goes to the Today tab.
QWidget *avatarEditor(const RouteState &s)
{
    auto *editor = new AvatarEditorScreen(SupabaseBackend::currentUserId(), s.pathParameter("username"), false);
    return new SafeBackGuard(editor, QString::fromLatin1(AvatarEditorScreen::kFallbackLocation));
}

// The waiting screen marks its hand-over in the extra map, so the results never send
// the student back there.
QWidget *simulationResults(const RouteState &s)
{
    // An extra that isn't a map converts to an empty one, and the missing key then reads as false.
    // A results link opened directly therefore counts as not coming from the waiting screen.
    const bool fromWaiting = s.extra.toMap().value(QString::fromLatin1(SimulationResultsScreen::kFromWaitingKey)).toBool();
    return guarded(new SimulationResultsScreen(s.pathParameter(QStringLiteral("roomId")), fromWaiting));
}

QWidget *ownAchievements(const RouteState &)
{
    return guarded(new AchievementsScreen);
}

QWidget *publicAchievements(const RouteState &s)
{
    return guarded(new PublicAchievementsScreen(s.pathParameter(QStringLiteral("username"))));
}

QWidget *studyCycleHome(const RouteState &)
{
    return new SafeBackGuard(new StudyCycleScreen, QStringLiteral("/hoje"));
}

QWidget *profileView(const RouteState &s)
{
    return guarded(new ProfileViewScreen(s.pathParameter(QStringLiteral("username"))));
}

// The edit page always works on the signed-in student's own profile.
QWidget *profileEdit(const RouteState &s)
{
    return guarded(new ProfileEditScreen(s.pathParameter(QStringLiteral("username"))));
}

QWidget *followList(const RouteState &s, const char *mode)
{
    // The mode is the same word as the route's last path segment, "seguidores" or "seguindo".
    return guarded(new FollowListScreen(s.pathParameter(QStringLiteral("username")), QString::fromLatin1(mode)));
}

QWidget *simulationsHub(const RouteState &)
{
    return guarded(new SimulationsScreen);
}

// Public: a visitor sees the invitation before signing in.
QWidget *joinRoom(const RouteState &s)
{
    return new JoinRoomScreen(s.pathParameter(QStringLiteral("code")));
}

} // namespace

// Turns the "tab" value of a "/home" link into a location. These numbers are not the indexes given
// to tab() in the table: "/praticar" is "2" here but index 1 there. The comparison is on text, so
// an empty value, "1", "02" or an unknown word all end at "/hoje", and "/liga" can't be reached
// this way.
QString homeTabLocation(const QString &tab)
{
    if (tab == QLatin1String("2"))
        return QStringLiteral("/praticar");
    if (tab == QLatin1String("3"))
        return QStringLiteral("/eu");
    if (tab == QLatin1String("4"))
        return QStringLiteral("/debug");
    return QStringLiteral("/hoje");
}

namespace {
// "range" in weeks (12 when absent or not 4, 12, 26 or 52) and "group" (all when absent or empty).
QWidget *cycleDashboard(const RouteState &s)
{
    const auto range = parseDashboardRange(s.hasQueryParameter(QStringLiteral("range"))
                                               ? std::optional<QString>(s.queryParameter(QStringLiteral("range")))
                                               : std::nullopt);
    const QString group = s.queryParameter(QStringLiteral("group"));
    // The guard wraps the finished screen. An empty group becomes no group here, so that the
    // screen never gets an empty id to filter by.
    return new SafeBackGuard(new StudyCycleDashboardScreen(range.value_or(kDefaultDashboardRange),
                                                           group.isEmpty() ? std::nullopt : std::optional<QString>(group)),
                             QStringLiteral("/hoje"));
}
} // namespace

// Reads the config page's options from the query and lets through only values it knows.
// "?solo=true&type=enem&mode=duel" gives a solo ENEM duel, while "?solo=1&type=x&mode=weekly"
// gives solo off, "olympiad" and the struct's default mode.
SimulationConfigArgs simulationConfigArgs(const RouteState &s)
{
    SimulationConfigArgs a;
    // Only the exact word "true" counts; "1" and "TRUE" leave it off.
    a.solo = s.queryParameter(QStringLiteral("solo")) == QLatin1String("true");
    a.type = s.queryParameter(QStringLiteral("type")) == QLatin1String("enem") ? QStringLiteral("enem") : QStringLiteral("olympiad");
    const QString mode = s.queryParameter(QStringLiteral("mode"));
    // Weekly and practice exist, but a link never opens them.
    for (const char *allowed : {"lightning", "duel", "official"}) {
        // A mode that matches none of the three leaves a.mode at its default, and the link still
        // opens the page.
        if (mode == QLatin1String(allowed))
            a.mode = mode;
    }
    // Set only when the key is present, so a link without a rival keeps the struct's defaults. The
    // id and the name are read independently, and one may come without the other.
    if (s.hasQueryParameter(QStringLiteral("rival")))
        a.rivalId = s.queryParameter(QStringLiteral("rival"));
    if (s.hasQueryParameter(QStringLiteral("rival_name")))
        a.rivalName = s.queryParameter(QStringLiteral("rival_name"));
    return a;
}

QWidget *simulationConfigPage(const RouteState &s, TimerSource *timers)
{
    const SimulationConfigArgs a = simulationConfigArgs(s);
    // simulationConfigArgs() has already reduced the type to "enem" or "olympiad", so the second
    // arm stands for just that one word.
    const SimulationType type = a.type == QLatin1String("enem") ? SimulationType::enem : SimulationType::olympiad;
    return guarded(new SimulationConfigScreen(a.solo, type, SimulationModeExt::parse(a.mode), a.rivalId, a.rivalName, timers));
}

// Gives the whole table by value. An entry has either a builder or a redirect, and the builders
// return new pages without a parent, so whoever calls one has to take the page over.
std::vector<Route> appRoutes()
{
    // A builder takes the state alone, and a function's default argument is lost when it is passed
    // as a value. The lambda makes the call with one argument and so leaves the timer source at
    // its default.
    const auto simulationConfig = [](const RouteState &s) { return simulationConfigPage(s); };
    // An id that is not a number names no question: the detail page says so (its way
    // back leads to the bank page under it), and no second bank page is stacked.
    const auto enemDetail = [](const RouteState &s) -> QWidget * {
        // toLongLong() reports failure for text and also for numbers too large for 64 bits. "12"
        // opens question 12, while "abc" and "99999999999999999999" both give no id. The flag is
        // needed because a failed conversion returns 0, which looks like an id.
        bool isInt = false;
        const qint64 id = s.pathParameter(QStringLiteral("id")).toLongLong(&isInt);
        return guarded(new EnemDetailScreen(isInt ? std::optional<qint64>(id) : std::nullopt));
    };
    // A feature's page goes back like any other (to "/hoje" with nothing below); the whole
    // application's refuses back itself.
    const auto maintenance = [](const RouteState &s) -> QWidget * {
        const auto f = maintenanceFeatureFromKey(s.pathParameter(QStringLiteral("feature")));
        auto *page = new MaintenanceScreen(f);
        // The two arms have different pointer types, and the cast gives the conditional a common
        // one. The guard depends on the feature found and not on which of the two routes matched.
        return f ? static_cast<QWidget *>(new SafeBackGuard(page, QStringLiteral("/hoje"))) : page;
    };
    const auto profileSelf = [](const RouteState &) -> std::optional<QString> {
        // Only the cached profile is looked at; nothing is fetched here. Until a profile with a
        // username is there, the redirect goes to the student's own tab, as an empty username
        // would produce the bare "/profile/".
        const auto &profile = UserProfileService::instance().cachedProfile();
        if (profile && !profile->username.isEmpty())
            return QStringLiteral("/profile/") + profile->username;
        return QStringLiteral("/eu");
    };
    // Top-level paths start with a slash, and nested ones are written without it, relative to
    // their parent. Where a fixed path and a parameter could both fit, the fixed one stands first,
    // as "/profile/_" does before "/profile/:username"; keep new entries in that order. The splash
    // route's update casts without a check, so it relies on being handed the page that its own
    // builder made.
    return {
        {.path = "/", .builder = [](const RouteState &) -> QWidget * { return new SplashScreen; },
         .update = [](QWidget *page, const RouteState &) { static_cast<SplashScreen *>(page)->resume(); }},
        {.path = "/presentation", .builder = [](const RouteState &) -> QWidget * { return new PresentationScreen; }},
        // Two routes side by side, not parent and child: a feature's page has no whole-application
        // page under it to go back to.
        {.path = "/manutencao", .builder = maintenance},
        {.path = "/manutencao/:feature", .builder = maintenance},
        {.path = "/tempo-esgotado", .builder = [](const RouteState &) -> QWidget * { return new TimeUpScreen; }},
        {.path = "/responsavel",
         .builder = [](const RouteState &s) -> QWidget * {
             // The type is checked first because toString() would also turn a number into text. An
             // extra of another type, or none, gives an empty string.
             return new GuardianHomeScreen(s.extra.typeId() == QMetaType::QString ? s.extra.toString() : QString());
         },
         .routes = {{.path = "entrar", .builder = [](const RouteState &s) -> QWidget * {
                         // This page reads "th" and the invitation below reads "t"; links to the
                         // two can't swap their keys.
                         return new GuardianVerifyScreen(queryValue(s, "th"));
                     }},
                    {.path = "convite", .builder = [](const RouteState &s) -> QWidget * {
                         return new GuardianInviteScreen(queryValue(s, "t"));
                     }}}},
        {.path = "/conta-suspensa", .builder = [](const RouteState &) -> QWidget * { return new AccountSuspendedScreen; }},
        {.path = "/onboarding", .builder = [](const RouteState &) -> QWidget * { return new OnboardingScreen; }},
        {.path = "/auth", .builder = [](const RouteState &) -> QWidget * { return new AuthPage(AuthMode::login); }},
        {.path = "/auth/signup", .builder = [](const RouteState &) -> QWidget * { return new AuthPage(AuthMode::signup); }},
        {.path = "/reset-password", .builder = [](const RouteState &) -> QWidget * { return new ResetPasswordScreen; }},
        tab("/hoje", 0), tab("/praticar", 1), tab("/liga", 2), tab("/eu", 3), tab("/debug", 4),
        {.path = "/home", .redirect = [](const RouteState &s) {
             // "/home?tab=3" goes to "/eu", and "/home" without a tab goes to "/hoje".
             return std::optional<QString>(homeTabLocation(s.queryParameter(QStringLiteral("tab"))));
         }},
        {.path = "/dashboard", .redirect = to("/hoje")},
        {.path = "/study", .redirect = to("/praticar")},
        {.path = "/trails", .redirect = to("/praticar")},
        {.path = "/profile", .redirect = to("/eu")},
        {.path = "/calendario-olimpico", .builder = [](const RouteState &) -> QWidget * {
             return new SafeBackGuard(new CalendarScreen, QStringLiteral("/hoje"));
         }},
        {.path = "/ranking", .redirect = to("/liga")},
        {.path = "/timer",
         .builder = [](const RouteState &s) -> QWidget * {
             // The timer's options travel in the extra and not in the address, so the path alone
             // doesn't carry them.
             return new SafeBackGuard(new TimerScreen(TimerRouteArgs::fromExtra(s.extra)), QStringLiteral("/hoje"));
         },
         .routes = {{.path = "history", .builder = [](const RouteState &) -> QWidget * {
                         return new SafeBackGuard(new HistoryScreen, QStringLiteral("/hoje"));
                     }}}},
        {.path = "/ciclo-de-estudos", .builder = studyCycleHome,
         .routes = {{.path = "dashboard", .builder = cycleDashboard},
                    {.path = ":groupId", .builder = [](const RouteState &s) -> QWidget * {
                         // ":groupId" would fit the word "dashboard" as well, which is why the
                         // dashboard is listed before it.
                         return new SafeBackGuard(new StudyGroupDetailScreen(s.pathParameter(QStringLiteral("groupId"))),
                                                  QStringLiteral("/hoje"));
                     }}}},
        {.path = "/questions", .builder = bank(std::nullopt),
         .routes = {{.path = ":id", .builder = [](const RouteState &s) -> QWidget * {
                         // The id is passed on as text, unlike the ENEM detail route, which needs
                         // a number.
                         return guarded(new QuestionDetailScreen(s.pathParameter(QStringLiteral("id"))));
                     }}}},
        {.path = "/enem", .builder = bank(BankTab::enem),
         .routes = {{.path = ":id", .builder = enemDetail}}},
        {.path = "/simulations", .builder = simulationsHub,
         .routes = {{.path = "config", .builder = simulationConfig},
                    {.path = "room/:roomId", .builder = [](const RouteState &s) -> QWidget * {
                         return new SafeBackGuard(new SimulationWaitScreen(s.pathParameter(QStringLiteral("roomId"))),
                                                  QStringLiteral("/hoje"));
                     }},
                    {.path = "exam/:roomId", .builder = [](const RouteState &s) -> QWidget * {
                         // No back guard is put round the exam, so this route names no place for
                         // back to fall to, unlike the room page before it.
                         return new SimulationExamScreen(s.pathParameter(QStringLiteral("roomId")));
                     }},
                    {.path = "results/:roomId", .builder = simulationResults,
                     .routes = {{.path = "gabarito", .builder = [](const RouteState &s) -> QWidget * {
                                     // The room id comes from the parent's part of the path:
                                     // "/simulations/results/42/gabarito" gives "42".
                                     return new SafeBackGuard(new SimulationAnswerKeyScreen(s.pathParameter(QStringLiteral("roomId"))),
                                                              QStringLiteral("/hoje"));
                                 }}}},
                    // Not guarded: the screen handles back itself.
                    {.path = "waiting-results/:roomId", .builder = [](const RouteState &s) -> QWidget * {
                         return new SimulationWaitingResultsScreen(s.pathParameter(QStringLiteral("roomId")));
                     }},
                    {.path = "history", .builder = [](const RouteState &) -> QWidget * {
                         // The same screen serves the history with and without a room; the nested
                         // route below passes the id instead of none.
                         return guarded(new SimulationHistoryScreen(std::nullopt));
                     },
                     .routes = {{.path = ":roomId", .builder = [](const RouteState &s) -> QWidget * {
                                     return guarded(new SimulationHistoryScreen(s.pathParameter(QStringLiteral("roomId"))));
                                 }}}},
                    {.path = "join/:code", .builder = joinRoom}}},
        {.path = "/olimpiadas", .builder = [](const RouteState &) -> QWidget * { return guarded(new OlympiadsScreen); },
         .routes = {{.path = ":slug", .builder = [](const RouteState &s) -> QWidget * {
                         return guarded(new OlympiadDetailScreen(s.pathParameter(QStringLiteral("slug"))));
                     }}}},
        {.path = "/ai-chat", .builder = [](const RouteState &s) -> QWidget * {
             // Not const, so that the three fields can be moved into the screen; args must not be
             // read after that.
             AiChatRouteArgs args = AiChatRouteArgs::fromExtra(s.extra);
             return guarded(new AiChatScreen(std::move(args.initialMessage), std::move(args.conversationId),
                                             std::move(args.questionAttachment)));
         }},
        {.path = "/achievements", .builder = ownAchievements},
        {.path = "/noticias-e-avisos", .builder = [](const RouteState &) -> QWidget * { return guarded(new AnnouncementsScreen); }},
        {.path = "/config", .builder = [](const RouteState &) -> QWidget * { return guarded(new ConfigScreen); },
         .routes = {{.path = "responsavel", .builder = [](const RouteState &) -> QWidget * { return guarded(new TeenGuardianScreen); }},
                    {.path = "update-profile", .builder = [](const RouteState &s) -> QWidget * {
                         // The section to open comes from the extra, so the address is the same
                         // for every section.
                         return new ProfileUpdateScreen(ProfileUpdateSectionExt::fromExtra(s.extra));
                     }},
                    {.path = "licencas", .builder = [](const RouteState &) -> QWidget * { return guarded(new ConfigLicensesScreen); }}}},
        {.path = "/profile/_", .redirect = profileSelf},
        {.path = "/profile/:username", .builder = profileView,
         .routes = {{.path = "edit", .builder = profileEdit},
                    {.path = "seguidores", .builder = [](const RouteState &s) { return followList(s, "seguidores"); }},
                    {.path = "seguindo", .builder = [](const RouteState &s) { return followList(s, "seguindo"); }},
                    {.path = "avatar", .builder = avatarEditor},
                    {.path = "conquistas", .builder = publicAchievements}}},
    };
}

} // namespace kelvra
