/*
 * Checks navigation from the route table up to the painted frame: matching and redirects on a bare
 * RouteTable, then a Router's stack of pages and modal routes, then the Navigator widget that
 * shows this stack. The sample table's builders and updaters write to a log, and the cases read
 * from it whether a page was kept, updated or built again. Pushes run as tasks whose answers come
 * on a later turn, so cases poll for them, while the stack itself is checked right after the call.
 * Reduced motion and the reporting of pushes are global switches, so cases change them through
 * guards that put back the suite's default.
 */
#include "platform/router/navigator.h"
#include "platform/router/page_transition.h"
#include "platform/router/pop_scope.h"
#include "platform/router/refresh_listenable.h"
#include "platform/router/router.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Restores the global switches a case changes.
struct MotionOn {
    // The destructor returns to reduced motion, the state initTestCase() sets, and not to whatever
    // was in force before. A case may therefore flip the switch again while it holds the guard.
    MotionOn() { PageTransition::setReducedMotion(false); }
    ~MotionOn() { PageTransition::setReducedMotion(true); }
};
// Sets whether location() follows pushed pages. The switch is static and outlives a router, so the
// guard turns it off again even when a failed check leaves the case early.
struct FollowPushes {
    explicit FollowPushes(bool on) { Router::setLocationFollowsPushes(on); }
    ~FollowPushes() { Router::setLocationFollowsPushes(false); }
};

// "k=v;k2=v2" → hash, for the tables below.
QHash<QString, QString> pairs(const QString &text)
{
    // The first "=" separates, so a value may hold more of them. "flag=" gives the key flag with
    // an empty value, and empty text gives an empty hash.
    QHash<QString, QString> out;
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        out.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return out;
}

// "from>to" rules → redirect table.
QHash<QString, QString> rules(const QStringList &list)
{
    // "/a>/b" becomes the key "/a" with the value "/b". The same origin given twice keeps the
    // later target.
    QHash<QString, QString> out;
    for (const QString &rule : list)
        out.insert(rule.section(QLatin1Char('>'), 0, 0), rule.section(QLatin1Char('>'), 1));
    return out;
}

// A page that names itself after the location it was built for; builds and updates
// are logged so tests can tell a kept page from a rebuilt one.
PageBuilder logged(QStringList *log)
{
    // The lambda keeps the bare log pointer, so the list has to outlive the table or router that
    // holds the builder. The cases declare it first.
    return [log](const RouteState &state) {
        auto *page = new QWidget;
        page->setAccessibleName(state.location);
        *log << QStringLiteral("build ") + state.location;
        return page;
    };
}

// Renames the page as well as logging, so located() tells which location a kept page last heard
// of.
PageUpdater loggedUpdate(QStringList *log)
{
    return [log](QWidget *page, const RouteState &state) {
        page->setAccessibleName(state.location);
        *log << QStringLiteral("update ") + state.location;
    };
}

// The shape of the application's table: static, nested and parameter routes in an
// order where patterns overlap, tabs sharing one page, redirect-only entries.
std::vector<Route> sampleTable(QStringList *log)
{
    // Order counts: "dashboard" stands before ":groupId" and "/profile/_" before
    // "/profile/:username", because the first route that fits wins. redirectSeesMatchAndExtra()
    // also reaches entries by index, so a route put before "/simulations" shifts it there.
    const PageBuilder b = logged(log);
    return {
        {.path = "/", .name = "splash", .builder = b},
        {.path = "/hoje", .name = "hoje", .builder = b, .pageKey = "main-shell", .update = loggedUpdate(log)},
        {.path = "/liga", .name = "liga", .builder = b, .pageKey = "main-shell", .update = loggedUpdate(log)},
        {.path = "/home", .name = "home"},
        {.path = "/timer", .name = "timer", .builder = b, .routes = {{.path = "history", .name = "history", .builder = b}}},
        {.path = "/ciclo-de-estudos",
         .name = "ciclo",
         .builder = b,
         .routes = {{.path = "dashboard", .name = "dashboard", .builder = b},
                    {.path = ":groupId", .name = "group", .builder = b}}},
        {.path = "/questions", .name = "questions", .builder = b, .routes = {{.path = ":id", .builder = b}}},
        {.path = "/simulations",
         .name = "simulations",
         .builder = b,
         .routes = {{.path = "room/:roomId", .name = "room", .builder = b},
                    {.path = "results/:roomId",
                     .name = "results",
                     .builder = b,
                     .routes = {{.path = "gabarito", .name = "gabarito", .builder = b}}},
                    {.path = "join/:code", .name = "join", .builder = b}}},
        {.path = "/profile", .name = "profile-alias"},
        {.path = "/profile/_", .name = "own-profile"},
        {.path = "/profile/:username",
         .name = "profile",
         .builder = b,
         .routes = {{.path = "seguidores", .name = "followers", .builder = b}}},
        {.path = "/notícias", .name = "news", .builder = b},
        {.path = "/a", .name = "a", .builder = b},
        {.path = "/b", .name = "b", .builder = b},
        {.path = "/c", .name = "c", .builder = b},
        {.path = "/fallback", .name = "fallback", .builder = b},
    };
}

QString located(const QWidget *w)
{
    return w ? w->accessibleName() : QStringLiteral("<none>");
}

// Walks from what the user would hit at the centre to the page that holds it.
bool showsOnTop(const QWidget &navigator, const QWidget *page, QPoint at = {})
{
    // A null point means the centre, so (0, 0) itself cannot be probed. childAt() gives the
    // deepest visible widget there. Anything laid over the page, such as a running transition or a
    // barrier, makes the answer false.
    const QPoint p = at.isNull() ? navigator.rect().center() : at;
    const QWidget *hit = navigator.childAt(p);
    return page && hit && (hit == page || page->isAncestorOf(hit));
}

// Stands for an application object whose change should rerun the redirects. One signal has an
// argument and the other none, since RefreshListenable has to accept both kinds.
class Source : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
    void valueChanged(int value);
};

// What the application's back guard does: a page may pop only when the router can,
// and a refused back goes to a fallback after the current turn, unless the page has
// left the stack by then.
class GuardedPage : public QWidget {
public:
    GuardedPage(const QString &location, const QString &fallback, QStringList *log) : m_fallback(fallback)
    {
        setAccessibleName(location);
        auto *scope = new PopScope(this);
        // Asked at the time of a back, not when the page is built: the router is null while the
        // page is on no stack, and canPop() depends on what lies below by then.
        scope->setCanPop([this] {
            Router *router = Router::of(this);
            return router && router->canPop();
        });
        // Runs after a back that popped as well as after one that was refused, by this scope or by
        // another one on the page.
        connect(scope, &PopScope::popInvoked, this, [this, log](bool didPop) {
            *log << QStringLiteral("guard %1").arg(didPop ? "popped" : "refused");
            if (!didPop) {
                // Two things guard the delay. The page as the timer's context drops the call if
                // the page is deleted, and Router::of() is null if the page left the stack but
                // still exists.
                QTimer::singleShot(0, this, [this] {
                    if (Router *router = Router::of(this))
                        router->go(m_fallback);
                });
            }
        });
    }
    // An inner scope, like a side panel that back closes first.
    void addPanel(bool *open, QStringList *log)
    {
        auto *panel = new QWidget(this);
        auto *scope = new PopScope(panel);
        // The flag belongs to the test and is read through the pointer on each back, so it has to
        // outlive the page.
        scope->setCanPop([open] { return !*open; });
        connect(scope, &PopScope::popInvoked, this, [open, log](bool didPop) {
            // The refusal may have come from the page's own scope while the panel was closed.
            // Testing the flag keeps the panel from claiming it.
            if (!didPop && *open) {
                *open = false;
                *log << QStringLiteral("panel closed");
            }
        });
    }

private:
    QString m_fallback;
};

} // namespace

class TestRouter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void matching_data();
    void matching();
    void redirects_data();
    void redirects();
    void redirectSeesMatchAndExtra();
    void unmatchedHandler_data();
    void unmatchedHandler();
    void refreshRerunsRedirects_data();
    void refreshRerunsRedirects();
    void pushResult_data();
    void pushResult();
    void popOnLastPage();
    void backInterception_data();
    void backInterception();
    void pageKeys_data();
    void pageKeys();
    void modalRoutes_data();
    void modalRoutes();
    void reportedLocation_data();
    void reportedLocation();
    void replaceLocation_data();
    void replaceLocation();
    void navigatorShowsStack();
    void prebuiltPagesAreTakenByTheirGo();
    void backKeysPopAndFocusReturns_data();
    void backKeysPopAndFocusReturns();
    void transitionsAnimate_data();
    void transitionsAnimate();
    void transitionStrategiesPaint_data();
    void transitionStrategiesPaint();
    void navigationFromBuildersIsQueued();
};

void TestRouter::initTestCase()
{
    // Cases run at rest; the transition cases switch motion on for themselves.
    PageTransition::setReducedMotion(true);
}

void TestRouter::matching_data()
{
    QTest::addColumn<QString>("location");
    // Also decides how matching() judges the row: when it is empty, NoMatch and an empty list of
    // matches are expected and the other columns are not read.
    QTest::addColumn<QString>("fullPath"); // empty: no match
    QTest::addColumn<QString>("matched");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("query");
    // Counts the matched routes from the top level down to the leaf, so "/timer/history" has 2.
    QTest::addColumn<int>("levels");

    QTest::newRow("root") << "/" << "/" << "/" << "" << "" << 1;
    QTest::newRow("static") << "/hoje" << "/hoje" << "/hoje" << "" << "" << 1;
    QTest::newRow("nested paths concatenate") << "/timer/history" << "/timer/history" << "/timer/history" << ""
                                              << "" << 2;
    // ":groupId" would fit "dashboard" too. The literal child wins because it is declared first.
    QTest::newRow("literal child before parameter child")
        << "/ciclo-de-estudos/dashboard?range=26&group=g1" << "/ciclo-de-estudos/dashboard"
        << "/ciclo-de-estudos/dashboard" << "" << "range=26;group=g1" << 2;
    QTest::newRow("parameter child") << "/ciclo-de-estudos/g-7" << "/ciclo-de-estudos/:groupId"
                                     << "/ciclo-de-estudos/g-7" << "groupId=g-7" << "" << 2;
    QTest::newRow("two-segment child") << "/simulations/room/R1" << "/simulations/room/:roomId"
                                       << "/simulations/room/R1" << "roomId=R1" << "" << 2;
    // Three levels: "/simulations", "results/:roomId" and "gabarito". The parameter is set by the
    // middle one and visible in the leaf.
    QTest::newRow("grandchild sees the parent's parameter")
        << "/simulations/results/R9/gabarito" << "/simulations/results/:roomId/gabarito"
        << "/simulations/results/R9/gabarito" << "roomId=R9" << "" << 3;
    QTest::newRow("earlier literal route wins") << "/profile/_" << "/profile/_" << "/profile/_" << "" << "" << 1;
    QTest::newRow("later parameter route") << "/profile/maria" << "/profile/:username" << "/profile/maria"
                                           << "username=maria" << "" << 1;
    QTest::newRow("child of a parameter route") << "/profile/maria/seguidores" << "/profile/:username/seguidores"
                                                << "/profile/maria/seguidores" << "username=maria" << "" << 2;
    QTest::newRow("trailing slash") << "/timer/history/" << "/timer/history" << "/timer/history" << "" << "" << 2;
    // The slashes are taken from the path, in front of the query, not from the end of the whole
    // string.
    QTest::newRow("several trailing slashes") << "/hoje//?x=1" << "/hoje" << "/hoje" << "" << "x=1" << 1;
    // The parameter is decoded, while the matched location keeps the spelling it came with.
    QTest::newRow("percent-encoded parameter") << "/profile/Jo%C3%A3o" << "/profile/:username"
                                               << "/profile/Jo%C3%A3o" << "username=João" << "" << 1;
    // The path is split into segments before decoding. The other way round, "a/b" would be two
    // segments and no route would fit.
    QTest::newRow("encoded slash stays inside the parameter") << "/profile/a%2Fb" << "/profile/:username"
                                                              << "/profile/a%2Fb" << "username=a/b" << "" << 1;
    // A plus means a space in a query alone. The next query row has "funcao+afim" with accents and
    // expects a space there.
    QTest::newRow("plus is a plus in a path") << "/profile/a+b" << "/profile/:username" << "/profile/a+b"
                                              << "username=a+b" << "" << 1;
    QTest::newRow("encoded literal segment") << "/not%C3%ADcias" << "/notícias" << "/not%C3%ADcias" << "" << ""
                                             << 1;
    // Of the two attach values the first stays, "flag" without "=" gets an empty value, and the
    // nameless "=x" is dropped.
    QTest::newRow("query decoding, first value wins")
        << "/questions?q=fun%C3%A7%C3%A3o+afim&attach=1&attach=2&flag&=x" << "/questions" << "/questions" << ""
        << "q=função afim;attach=1;flag=" << 1;
    QTest::newRow("fragment dropped") << "/hoje#topo" << "/hoje" << "/hoje" << "" << "" << 1;
    QTest::newRow("missing parameter") << "/simulations/join" << "" << "" << "" << "" << 0;
    // The double slash makes an empty segment, which a parameter must not accept. Otherwise a page
    // would open for a user without a name.
    QTest::newRow("empty segment fills no parameter") << "/profile//seguidores" << "" << "" << "" << "" << 0;
    QTest::newRow("unknown") << "/nada" << "" << "" << "" << "" << 0;
    QTest::newRow("case matters") << "/Hoje" << "" << "" << "" << "" << 0;
    QTest::newRow("deeper than the table") << "/hoje/extra" << "" << "" << "" << "" << 0;
    QTest::newRow("relative path") << "hoje" << "" << "" << "" << "" << 0;
    // A scheme and host make it something other than a location, although its path alone would
    // match.
    QTest::newRow("absolute address") << "https://kelvra.app/hoje" << "" << "" << "" << "" << 0;
}

void TestRouter::matching()
{
    QFETCH(QString, location);
    QFETCH(QString, fullPath);
    QFETCH(QString, matched);
    QFETCH(QString, params);
    QFETCH(QString, query);
    QFETCH(int, levels);

    QStringList log;
    const RouteTable table(sampleTable(&log));
    const Resolution r = table.match(location);
    if (fullPath.isEmpty()) {
        QCOMPARE(r.error, RouteError::NoMatch);
        QVERIFY(r.matches.empty());
        return;
    }
    QVERIFY(r.ok());
    QCOMPARE(int(r.matches.size()), levels);
    const RouteState &leaf = r.state();
    QCOMPARE(leaf.fullPath, fullPath);
    QCOMPARE(leaf.matchedLocation, matched);
    QCOMPARE(leaf.pathParameters, pairs(params));
    QCOMPARE(leaf.queryParameters, pairs(query));
    // The fragment has to be gone from the stored location as well, not merely ignored in the
    // match.
    QVERIFY(!leaf.location.endsWith(QLatin1Char('#')) && !leaf.location.contains(QLatin1Char('#')));
    // Every level sees the whole match's parameters, and parents match a prefix.
    for (const RouteMatch &level : r.matches) {
        QCOMPARE(level.state.pathParameters, leaf.pathParameters);
        // For "/timer/history" the parent level has matched "/timer", which has to be a prefix of
        // the leaf's location.
        QVERIFY(leaf.matchedLocation.startsWith(level.state.matchedLocation));
    }
    QVERIFY(log.isEmpty()); // matching builds nothing
}

void TestRouter::redirects_data()
{
    QTest::addColumn<QStringList>("global");
    QTest::addColumn<QStringList>("perRoute"); // keyed by the route's full path
    QTest::addColumn<QString>("requested");
    // The location where the resolution stopped, which is filled for failed rows too.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("redirects");
    QTest::addColumn<RouteError>("error");

    using L = QStringList;
    QTest::newRow("none") << L{} << L{} << "/a" << "/a" << 0 << RouteError::None;
    QTest::newRow("global hop") << L{"/a>/b"} << L{} << "/a" << "/b" << 1 << RouteError::None;
    QTest::newRow("route hop") << L{} << L{"/c>/b"} << "/c" << "/b" << 1 << RouteError::None;
    // The global rule answers first and sends "/c" to "/a", so the route's own rule to "/b" is not
    // reached. Nothing applies to "/a", which leaves one hop.
    QTest::newRow("global runs before the route") << L{"/c>/a"} << L{"/c>/b"} << "/c" << "/a" << 1
                                                  << RouteError::None;
    // The rule sits on "/timer" and the request is for its child: parents are asked along the
    // matched path.
    QTest::newRow("parent's redirect covers its children") << L{} << L{"/timer>/a"} << "/timer/history" << "/a" << 1
                                                           << RouteError::None;
    // "/a" goes to "/b" by the global rule and "/b" to "/c" by the route's own, and both count
    // towards the same total of 2.
    QTest::newRow("chain across both kinds") << L{"/a>/b"} << L{"/b>/c"} << "/a" << "/c" << 2 << RouteError::None;
    // The chain is hoje, a, b, c, timer, liga: five hops, the largest number still accepted.
    QTest::newRow("five in a row") << L{"/hoje>/a", "/a>/b", "/b>/c", "/c>/timer", "/timer>/liga"} << L{} << "/hoje"
                                   << "/liga" << 5 << RouteError::None;
    // The same chain with one hop more. The count reads 6 and the location is the sixth target, so
    // the failing hop is recorded before the resolution gives up.
    QTest::newRow("a sixth is too many") << L{"/hoje>/a", "/a>/b", "/b>/c", "/c>/timer", "/timer>/liga", "/liga>/fallback"}
                                         << L{} << "/hoje" << "/fallback" << 6 << RouteError::TooManyRedirects;
    // The second hop returns to a location already in the chain, which is reported as a loop
    // before the limit on hops is reached.
    QTest::newRow("loop") << L{"/a>/b"} << L{"/b>/a"} << "/a" << "/a" << 2 << RouteError::RedirectLoop;
    // The answer "/a/" is compared after its trailing slash is taken off, so it equals "/a" and
    // counts as staying, not as a hop or a loop.
    QTest::newRow("same location means stay") << L{"/a>/a"} << L{"/a>/a/"} << "/a" << "/a" << 0 << RouteError::None;
    QTest::newRow("to an unknown location") << L{"/a>/nada"} << L{} << "/a" << "/nada" << 1 << RouteError::NoMatch;
    // Route rules are looked up by full path, so the query does not stop this one. The target
    // replaces the whole location, and "tab=1" is not carried over.
    QTest::newRow("redirect-only route") << L{} << L{"/home>/hoje"} << "/home?tab=1" << "/hoje" << 1
                                         << RouteError::None;
    // "/home" has no builder. It matches, but with no redirect to leave by there is nothing to
    // show, which is NoPage and not NoMatch.
    QTest::newRow("redirect-only route that stays") << L{} << L{} << "/home" << "/home" << 0 << RouteError::NoPage;
    // Global rules are looked up by the location with its query, so "/a?x=1" is caught here while
    // "/a?x=2" stays in the next row.
    QTest::newRow("query is part of the location") << L{"/a?x=1>/b"} << L{} << "/a?x=1" << "/b" << 1
                                                   << RouteError::None;
    QTest::newRow("other query stays") << L{"/a?x=1>/b"} << L{} << "/a?x=2" << "/a?x=2" << 0 << RouteError::None;
}

void TestRouter::redirects()
{
    QFETCH(QStringList, global);
    QFETCH(QStringList, perRoute);
    QFETCH(QString, requested);
    QFETCH(QString, expected);
    QFETCH(int, redirects);
    QFETCH(RouteError, error);

    QStringList log;
    QStringList calls;
    const auto globalRules = rules(global);
    const auto routeRules = rules(perRoute);
    // Gives every route at each depth a redirect that logs its call and looks up its rule. It is a
    // std::function because the lambda calls itself for the child routes.
    std::function<void(std::vector<Route> &)> attach = [&](std::vector<Route> &routes) {
        for (Route &route : routes) {
            route.redirect = [&routeRules, &calls](const RouteState &s) -> std::optional<QString> {
                calls << QStringLiteral("route ") + s.fullPath;
                if (routeRules.contains(s.fullPath))
                    return routeRules.value(s.fullPath);
                return std::nullopt;
            };
            attach(route.routes);
        }
    };
    std::vector<Route> routes = sampleTable(&log);
    attach(routes);
    const RouteTable table(std::move(routes), [&globalRules, &calls](const RouteState &s) -> std::optional<QString> {
        calls << QStringLiteral("global ") + s.location;
        if (globalRules.contains(s.location))
            return globalRules.value(s.location);
        return std::nullopt;
    });

    // The warning has to be announced before resolve() prints it. QTest also fails the case if the
    // announced message does not come, so these rows check the warning too.
    if (error == RouteError::TooManyRedirects || error == RouteError::RedirectLoop)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^⚠️ Redirecionamento")));
    const Resolution r = table.resolve(requested);
    QCOMPARE(r.error, error);
    QCOMPARE(r.location, expected);
    QCOMPARE(r.redirectCount(), redirects);
    // The chain begins with the requested location itself, less a trailing slash, even when
    // redirects lead away from it.
    QCOMPARE(r.chain.first(), requested.endsWith(QLatin1Char('/')) ? requested.chopped(1) : requested);
    if (r.ok())
        QCOMPARE(r.state().location, expected);
    // The global redirect always speaks first for each location it is given.
    QVERIFY(calls.first().startsWith(QLatin1String("global ")));
    // Resolving builds no page, whatever the outcome.
    QVERIFY(log.isEmpty());
}

void TestRouter::redirectSeesMatchAndExtra()
{
    QStringList log;
    RouteState seenByGlobal;
    QStringList routeCalls;
    // Index 7 is "/simulations" in sampleTable(), and its child 1 is "results/:roomId".
    std::vector<Route> routes = sampleTable(&log);
    // Parents' redirects run before their children's.
    routes[7].redirect = [&routeCalls](const RouteState &s) -> std::optional<QString> {
        routeCalls << s.fullPath;
        return std::nullopt;
    };
    routes[7].routes[1].redirect = [&routeCalls](const RouteState &s) -> std::optional<QString> {
        routeCalls << s.fullPath;
        return s.pathParameter(QStringLiteral("roomId")) == QLatin1String("old") ? std::optional<QString>("/simulations/results/new")
                                                                                  : std::nullopt;
    };
    // Overwritten on each call, so after resolve() it holds the last state seen: the one for the
    // redirected location, with roomId "new".
    const RouteTable table(std::move(routes), [&seenByGlobal](const RouteState &s) -> std::optional<QString> {
        seenByGlobal = s;
        return std::nullopt;
    });
    const QVariantMap extra{{QStringLiteral("studyTopic"), QStringLiteral("t1")}};
    const Resolution r = table.resolve(QStringLiteral("/simulations/results/old?tab=2"), extra);
    QVERIFY(r.ok());
    QCOMPARE(r.location, QStringLiteral("/simulations/results/new"));
    // Two passes over two levels. For "old" the parent stays and the child redirects, and for
    // "new" both are asked again and stay.
    QCOMPARE(routeCalls, (QStringList{"/simulations", "/simulations/results/:roomId", "/simulations",
                                      "/simulations/results/:roomId"}));
    // The extra travels with the navigation through the redirect.
    QCOMPARE(r.state().extra, QVariant(extra));
    QCOMPARE(seenByGlobal.fullPath, QStringLiteral("/simulations/results/:roomId"));
    QCOMPARE(seenByGlobal.name, QStringLiteral("results"));
    QCOMPARE(seenByGlobal.pathParameter(QStringLiteral("roomId")), QStringLiteral("new"));
    QCOMPARE(seenByGlobal.extra, QVariant(extra));
    // Asking for an unknown parameter gives an empty string rather than an error.
    QCOMPARE(seenByGlobal.pathParameter(QStringLiteral("missing")), QString());
}

void TestRouter::unmatchedHandler_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("viaPush");
    QTest::addColumn<QString>("handlerAnswer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<RouteError>("seenError");

    QTest::newRow("unknown goes where the handler says") << "/nada?t=segredo" << false << "/fallback" << "/fallback"
                                                         << RouteError::NoMatch;
    // The handler answers "/c" and the router's redirect turns it into "/b", so the answer is
    // resolved like any other target.
    QTest::newRow("the handler's answer is redirected too") << "/nada" << false << "/c" << "/b" << RouteError::NoMatch;
    QTest::newRow("a redirect loop ends in the handler") << "/loop1" << false << "/fallback" << "/fallback"
                                                         << RouteError::RedirectLoop;
    QTest::newRow("empty answer keeps the stack") << "/nada" << false << "" << "/a" << RouteError::NoMatch;
    // The handler is not asked a second time about its own bad answer. The count of 1 below would
    // show it, and without that rule a handler with a wrong answer could go round for ever.
    QTest::newRow("unknown answer keeps the stack") << "/nada" << false << "/nada2" << "/a" << RouteError::NoMatch;
    // The answer to a failed push is gone to, not pushed: the depth below is 1 and "/a" is no
    // longer under it.
    QTest::newRow("push of an unknown location") << "/nada" << true << "/fallback" << "/fallback"
                                                 << RouteError::NoMatch;
}

void TestRouter::unmatchedHandler()
{
    QFETCH(QString, target);
    QFETCH(bool, viaPush);
    QFETCH(QString, handlerAnswer);
    QFETCH(QString, expected);
    QFETCH(RouteError, seenError);

    QStringList log;
    // Both routers below write to the same seen and handled, so the checks after the navigation
    // need not know which one ran.
    RouteState seen;
    int handled = 0;
    Router router({.routes = sampleTable(&log),
                   .redirect = [](const RouteState &s) -> std::optional<QString> {
                       if (s.location == QLatin1String("/c"))
                           return QStringLiteral("/b");
                       return std::nullopt;
                   },
                   .onUnmatched = [&](const RouteState &failed) {
                       seen = failed;
                       ++handled;
                       return handlerAnswer;
                   },
                   .initialLocation = QStringLiteral("/a")});
    // A loop reachable only through the table: two routes redirecting to each other.
    Router looping({.routes = {{.path = "/loop1", .redirect = [](const RouteState &) { return std::optional<QString>("/loop2"); }},
                               {.path = "/loop2", .redirect = [](const RouteState &) { return std::optional<QString>("/loop1"); }},
                               {.path = "/a", .builder = logged(&log)},
                               {.path = "/fallback", .builder = logged(&log)}},
                    .onUnmatched = [&](const RouteState &failed) {
                        seen = failed;
                        ++handled;
                        return handlerAnswer;
                    },
                    .initialLocation = QStringLiteral("/a")});
    Router &r = target.startsWith(QLatin1String("/loop")) ? looping : router;
    // A QPointer turns null if the page is deleted, so the comparison below cannot match a new
    // widget at the same address.
    QPointer<QWidget> before = r.currentPage();

    std::optional<test::TaskResult<QVariant>> pushed;
    if (viaPush)
        pushed = test::runTask(r.push(target), 0);
    else
        r.go(target);

    QCOMPARE(handled, 1);
    QCOMPARE(seen.error, seenError);
    QCOMPARE(r.location(), expected);
    QCOMPARE(r.depth(), 1);
    if (expected == QLatin1String("/a"))
        QCOMPARE(r.currentPage(), before.data()); // nothing rebuilt
    // A push that opened nothing still has to finish, with a null value, or its caller would wait
    // for ever.
    if (pushed) {
        QTRY_VERIFY(pushed->finished());
        QVERIFY(pushed->value().isNull());
    }
}

void TestRouter::refreshRerunsRedirects_data()
{
    QTest::addColumn<QString>("emitter");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    // Whether the pushed page and the page below it survive the refresh. The case also derives the
    // expected depth from pushKept.
    QTest::addColumn<bool>("pushKept");
    QTest::addColumn<bool>("baseKept");
    QTest::addColumn<QStringList>("builds"); // and updates

    QTest::newRow("first source, signed out") << "a" << "signOut" << "/fallback" << false << false
                                              << QStringList{"build /fallback"};
    QTest::newRow("second source with an argument") << "b" << "signOut" << "/fallback" << false << false
                                                    << QStringList{"build /fallback"};
    // The pushed page goes to "/hoje", which the stack already holds. The base page is kept and
    // given an update instead of being built again.
    QTest::newRow("only the pushed page is now forbidden") << "a" << "forbidB" << "/hoje" << false << true
                                                           << QStringList{"update /hoje"};
    // When the redirects answer as before, a refresh leaves both pages alone and logs nothing.
    QTest::newRow("nothing changed") << "b" << "" << "/hoje" << true << true << QStringList{};
}

void TestRouter::refreshRerunsRedirects()
{
    QFETCH(QString, emitter);
    QFETCH(QString, change);
    QFETCH(QString, expected);
    QFETCH(bool, pushKept);
    QFETCH(bool, baseKept);
    QFETCH(QStringList, builds);

    QStringList log;
    // The redirect reads both flags by reference, so changing them has no effect until a signal
    // makes the router ask again.
    bool signedOut = false;
    bool forbidB = false;
    Source a;
    Source b;
    RefreshListenable refresh;
    refresh.listen(&a, &Source::changed);
    refresh.listen(&b, &Source::valueChanged);
    Router router({.routes = sampleTable(&log),
                   .redirect = [&](const RouteState &s) -> std::optional<QString> {
                       if (signedOut)
                           return QStringLiteral("/fallback");
                       if (forbidB && s.location == QLatin1String("/b"))
                           return QStringLiteral("/hoje");
                       return std::nullopt;
                   },
                   .refresh = &refresh,
                   .initialLocation = QStringLiteral("/hoje")});
    Navigator navigator(&router);
    QPointer<QWidget> base = router.currentPage();
    // Pushed while "/b" is still allowed, with the flags raised afterwards, as when rights are
    // withdrawn under an open page.
    auto pushed = test::runTask(router.push(QStringLiteral("/b")), 0);
    QPointer<QWidget> top = router.currentPage();
    log.clear();

    signedOut = change == QLatin1String("signOut");
    forbidB = change == QLatin1String("forbidB");
    if (emitter == QLatin1String("a"))
        Q_EMIT a.changed();
    else
        Q_EMIT b.valueChanged(3);

    // Checked directly after the signal, without a turn of the event loop, so the refresh has to
    // act synchronously.
    QCOMPARE(router.location(), expected);
    QCOMPARE(router.depth(), pushKept ? 2 : 1);
    QCOMPARE(router.currentPage() == top.data(), pushKept);
    if (baseKept)
        QVERIFY(base && navigator.isAncestorOf(base));
    if (!pushKept) {
        QTRY_VERIFY(pushed.finished());
        QVERIFY(pushed.value().isNull());
        // The page leaves the stack at once, but the widget is deleted on a later turn, hence the
        // polling.
        QTRY_VERIFY(!top);
    }
    // Pages still on the stack are kept (updated at most), never rebuilt.
    QCOMPARE(log, builds);
}

void TestRouter::pushResult_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("popped with a value") << "pop" << QVariant(QStringList{"q1", "q2"});
    QTest::newRow("popped by back") << "back" << QVariant();
    QTest::newRow("removed by go") << "go" << QVariant();
    // The page is removed while another push lies over it, so both waiting callers have to get an
    // answer.
    QTest::newRow("covered, then removed by go") << "goOverPush" << QVariant();
    QTest::newRow("router destroyed") << "destroy" << QVariant();
}

void TestRouter::pushResult()
{
    QFETCH(QString, ending);
    QFETCH(QVariant, expected);

    QStringList log;
    // Held by a pointer so that the last ending can destroy the router while its navigator still
    // exists.
    auto router = std::make_unique<Router>(RouterConfig{.routes = sampleTable(&log), .initialLocation = "/hoje"});
    Navigator navigator(router.get());
    auto first = test::runTask(router->push(QStringLiteral("/questions?attach=1&limit=2")), 0);
    QCOMPARE(router->depth(), 2);
    QVERIFY(!first.finished());
    std::optional<test::TaskResult<QVariant>> second;

    if (ending == QLatin1String("pop")) {
        router->pop(expected);
    } else if (ending == QLatin1String("back")) {
        // A back carries no value, so the push answers with a null QVariant, the same as a page
        // removed by go.
        QVERIFY(router->maybePop());
    } else if (ending == QLatin1String("go")) {
        router->go(QStringLiteral("/a"));
    } else if (ending == QLatin1String("goOverPush")) {
        second = test::runTask(router->push(QStringLiteral("/b")), 0);
        // Goes to the location of the base page, so the stack falls back to that one page and both
        // pushes end.
        router->go(QStringLiteral("/hoje"));
    } else {
        router.reset();
    }
    // The result arrives on a later turn, after the stack has settled.
    QVERIFY(!first.finished());
    QTRY_VERIFY(first.finished());
    QCOMPARE(first.value(), expected);
    if (second) {
        QTRY_VERIFY(second->finished());
        QVERIFY(second->value().isNull());
    }
    if (router)
        QCOMPARE(router->depth(), 1);
}

void TestRouter::popOnLastPage()
{
    QStringList log;
    Router router({.routes = sampleTable(&log), .initialLocation = QStringLiteral("/a")});
    Navigator navigator(&router);
    QPointer<QWidget> page = router.currentPage();
    QVERIFY(!router.canPop());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^⚠️ Navegação: nada para voltar")));
    // pop() on the last page warns and changes nothing. maybePop() reports the same state by
    // returning false, so that the caller can let the back act elsewhere.
    router.pop(QStringLiteral("x"));
    QVERIFY(!router.maybePop());
    // Carries out pending deletions now. If either call had let the page go, the QPointer compared
    // below would be null by then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(router.depth(), 1);
    QCOMPARE(router.currentPage(), page.data());
    QCOMPARE(router.location(), QStringLiteral("/a"));
}

void TestRouter::backInterception_data()
{
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<bool>("leaveFirst");
    QTest::addColumn<bool>("popped");
    QTest::addColumn<QString>("expected");
    // In alphabetical order, because the case sorts the log before comparing.
    QTest::addColumn<QStringList>("events");

    QTest::newRow("opened directly: back goes to the fallback") << false << false << false << false << "/hoje"
                                                                << QStringList{"guard refused"};
    QTest::newRow("pushed: back pops") << true << false << false << true << "/c" << QStringList{"guard popped"};
    // The guard itself would allow the pop, but the open panel refuses it. Both scopes hear of the
    // refusal: the panel closes, and the guard goes to its fallback on the next turn.
    QTest::newRow("inner refusal is reported to every scope")
        << true << true << false << false << "/hoje" << QStringList{"guard refused", "panel closed"};
    // The go to "/b" happens between the refusal and the delayed fallback. The guarded page is off
    // the stack by then, so its fallback must not replace "/b".
    QTest::newRow("a page gone before the next turn does not navigate") << false << false << true << false << "/b"
                                                                        << QStringList{"guard refused"};
}

void TestRouter::backInterception()
{
    QFETCH(bool, pushed);
    QFETCH(bool, panelOpen);
    QFETCH(bool, leaveFirst);
    QFETCH(bool, popped);
    QFETCH(QString, expected);
    QFETCH(QStringList, events);

    QStringList log;
    QStringList guardLog;
    // The panel's handler writes to the flag, so it is a variable of the case, declared before the
    // router whose page points to it.
    bool open = panelOpen;
    std::vector<Route> routes = sampleTable(&log);
    routes.push_back({.path = "/guarded", .builder = [&](const RouteState &s) {
                          auto *page = new GuardedPage(s.location, QStringLiteral("/hoje"), &guardLog);
                          page->addPanel(&open, &guardLog);
                          return page;
                      }});
    Router router({.routes = std::move(routes), .initialLocation = pushed ? "/c" : "/guarded"});
    Navigator navigator(&router);
    if (pushed)
        router.push(QStringLiteral("/guarded"));
    // Pushes are not reported by default, so the location stays "/c" although the guarded page is
    // on top.
    QCOMPARE(router.location(), pushed ? QStringLiteral("/c") : QStringLiteral("/guarded"));

    QCOMPARE(router.maybePop(), popped);
    if (leaveFirst)
        router.go(QStringLiteral("/b"));
    // Which scope is told first is not part of the rule under test, and sorting keeps the
    // comparison free of it.
    guardLog.sort();
    QCOMPARE(guardLog, events);
    // Queued behind the guard's deferred fallback, so once it ran the guard has acted.
    bool flushed = false;
    QTimer::singleShot(0, &router, [&flushed] { flushed = true; });
    QTRY_VERIFY(flushed);
    QCOMPARE(router.location(), expected);
    // Whatever back did, the guard's fallback replaced the stack or the pop revealed /c.
    QCOMPARE(router.depth(), 1);
    QCOMPARE(located(router.currentPage()), expected);
}

void TestRouter::pageKeys_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("pushFirst"); // pushed over first before the go, or empty
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("animates");
    QTest::addColumn<QStringList>("logAfterFirst");

    using L = QStringList;
    // Both routes carry the key "main-shell", so the page stays and hears of the new tab through
    // its updater.
    QTest::newRow("tabs share one page") << "/hoje" << "" << "/liga" << true << false << L{"update /liga"};
    QTest::newRow("same location keeps the page") << "/a" << "" << "/a" << true << false << L{};
    // "/questions" has no updater in sampleTable(). The new query therefore needs a new widget,
    // but as the key is the same it takes the old one's place without a transition.
    QTest::newRow("new arguments rebuild a page that cannot take them, in place")
        << "/questions?x=1" << "" << "/questions?x=2" << false << false << L{"build /questions?x=2"};
    // Going to the location on top removes the page below it and keeps the pushed one. The push
    // still ends with a null value.
    QTest::newRow("a pushed page is kept by a go to it") << "/hoje" << "/a" << "/a" << true << false << L{};
    QTest::newRow("other key builds anew and enters") << "/hoje" << "" << "/a" << false << true << L{"build /a"};
}

void TestRouter::pageKeys()
{
    QFETCH(QString, first);
    QFETCH(QString, pushFirst);
    QFETCH(QString, second);
    QFETCH(bool, kept);
    QFETCH(bool, animates);
    QFETCH(QStringList, logAfterFirst);

    // Without motion isTransitioning() would be false in each row, and the animates column would
    // prove nothing.
    MotionOn motion;
    QStringList log;
    Router router({.routes = sampleTable(&log), .initialLocation = first});
    Navigator navigator(&router);
    navigator.resize(320, 240);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    std::optional<test::TaskResult<QVariant>> pushed;
    if (!pushFirst.isEmpty()) {
        pushed = test::runTask(router.push(pushFirst), 0);
        // The push has a transition of its own. It has to be over before the go, or the check
        // below could see the wrong one.
        QTRY_VERIFY(!navigator.isTransitioning());
    }
    QPointer<QWidget> before = router.currentPage();
    log.clear();

    router.go(second);

    QCOMPARE(log, logAfterFirst);
    QCOMPARE(router.currentPage() == before.data(), kept);
    QCOMPARE(router.depth(), 1);
    QCOMPARE(located(router.currentPage()), second);
    // A page under the same key takes the new location without a transition.
    QCOMPARE(navigator.isTransitioning(), animates);
    if (pushed) {
        QTRY_VERIFY(pushed->finished());
        QVERIFY(pushed->value().isNull());
    }
    QTRY_VERIFY(!navigator.isTransitioning());
    QVERIFY(showsOnTop(navigator, router.currentPage()));
}

void TestRouter::modalRoutes_data()
{
    // The placement: true puts the content along the bottom edge, false in the centre.
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QVariant>("result");

    QTest::newRow("button answers") << false << true << "pop" << true << QVariant(7);
    QTest::newRow("barrier tap dismisses") << false << true << "barrier" << true << QVariant();
    // barrierDismissible governs the three ways a user leaves without answering: barrier, Escape
    // and the mouse's back button. These rows expect it to block each of them.
    QTest::newRow("barrier tap ignored when not dismissible") << false << false << "barrier" << false << QVariant();
    QTest::newRow("escape dismisses a sheet") << true << true << "escape" << true << QVariant();
    QTest::newRow("escape ignored when not dismissible") << true << false << "escape" << false << QVariant();
    QTest::newRow("back button ignored when not dismissible") << false << false << "backButton" << false << QVariant();
    QTest::newRow("back button dismisses") << true << true << "backButton" << true << QVariant();
    // A pop by code is an answer and not a dismissal, so it closes the route even when dismissing
    // is off.
    QTest::newRow("a button still answers when not dismissible") << true << false << "pop" << true << QVariant("ok");
    QTest::newRow("a click on the content does not dismiss") << false << true << "content" << false << QVariant();
}

void TestRouter::modalRoutes()
{
    QFETCH(bool, bottom);
    QFETCH(bool, dismissible);
    QFETCH(QString, action);
    QFETCH(bool, closes);
    QFETCH(QVariant, result);

    QStringList log;
    Router router({.routes = sampleTable(&log), .initialLocation = QStringLiteral("/a")});
    Navigator navigator(&router);
    navigator.resize(400, 300);
    navigator.show();
    navigator.activateWindow();
    // Focus is given to widgets of an active window, and the Escape rows and the focus check below
    // depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    QWidget *page = router.currentPage();

    auto *content = new QWidget;
    // The content has no layout, so this minimum is what gives it the size that the geometry check
    // expects.
    content->setMinimumSize(200, 100);
    content->setFocusPolicy(Qt::StrongFocus);
    auto modal = test::runTask(router.pushModal({.content = content,
                                                 .name = QStringLiteral("confirm"),
                                                 .barrierColor = QColor(0, 0, 0, 0xB3),
                                                 .barrierLabel = QStringLiteral("Fechar"),
                                                 .barrierDismissible = dismissible,
                                                 .placement = bottom ? ModalRoute::bottom() : ModalRoute::centered()}),
                               0);
    // A modal route counts in the depth and is the top widget, while location() and currentPage()
    // go on describing the page under it.
    QCOMPARE(router.depth(), 2);
    QCOMPARE(router.topWidget(), content);
    QCOMPARE(router.location(), QStringLiteral("/a"));
    // In a 400 × 300 navigator, content of 200 × 100 is centred at ((400 - 200) / 2, (300 - 100) /
    // 2) = (100, 100). At the bottom it takes the full width and starts at 300 - 100 = 200.
    QCOMPARE(content->geometry(), bottom ? QRect(0, 200, 400, 100) : QRect(100, 100, 200, 100));
    // The page below stays on screen; a tap outside the content lands on the barrier.
    QVERIFY(page->isVisible());
    // (5, 5) is outside the content in both placements, so the widget found there has to be the
    // barrier.
    QWidget *barrier = navigator.childAt(QPoint(5, 5));
    QVERIFY(barrier && barrier != page && !page->isAncestorOf(barrier));
    // The barrier's label becomes its accessible name, so a screen reader can tell what a tap on
    // it does.
    QCOMPARE(barrier->accessibleName(), QStringLiteral("Fechar"));
    QTRY_COMPARE(QApplication::focusWidget(), content);

    if (action == QLatin1String("pop"))
        router.pop(result);
    else if (action == QLatin1String("barrier"))
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    else if (action == QLatin1String("escape"))
        QTest::keyClick(content, Qt::Key_Escape);
    else if (action == QLatin1String("backButton"))
        QTest::mouseClick(content, Qt::BackButton, {}, QPoint(10, 10));
    else
        QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, 10));

    QCOMPARE(router.depth(), closes ? 1 : 2);
    QCOMPARE(router.currentPage(), page);
    if (closes) {
        QTRY_VERIFY(modal.finished());
        QCOMPARE(modal.value(), result);
        QVERIFY(showsOnTop(navigator, page, QPoint(5, 5)));
    } else {
        // Gives a close that was wrongly queued the chance to happen before the checks say that
        // the route stayed open.
        QCoreApplication::processEvents();
        QVERIFY(!modal.finished());
        QVERIFY(content->isVisible());
        // The ignored attempts must not have used up the route: it still takes an answer and
        // delivers it.
        router.pop(QStringLiteral("end"));
        QTRY_VERIFY(modal.finished());
        QCOMPARE(modal.value(), QVariant(QStringLiteral("end")));
    }
}

void TestRouter::reportedLocation_data()
{
    QTest::addColumn<bool>("follows");
    // What location() gives after each of the eight steps, repeats included.
    QTest::addColumn<QStringList>("afterEachStep");
    // What locationChanged announced. The list starts with "/" from the go before the steps and
    // has no entry for a step that left the location as it was.
    QTest::addColumn<QStringList>("signalled");

    // Steps: go /hoje, push /a, push /b?x=1, open a modal, close it, pop, go to a nested
    // location, pop its top level.
    QTest::newRow("pushes not reported")
        << false
        << QStringList{"/hoje", "/hoje", "/hoje", "/hoje", "/hoje", "/hoje", "/simulations/results/R1/gabarito",
                       "/simulations/results/R1"}
        << QStringList{"/", "/hoje", "/simulations/results/R1/gabarito", "/simulations/results/R1"};
    // Opening and closing the modal route repeats "/b?x=1" in the first list and adds nothing to
    // the second. The next pop uncovers "/a", which is announced again.
    QTest::newRow("pushes reported")
        << true
        << QStringList{"/hoje", "/a", "/b?x=1", "/b?x=1", "/b?x=1", "/a", "/simulations/results/R1/gabarito",
                       "/simulations/results/R1"}
        << QStringList{"/", "/hoje", "/a", "/b?x=1", "/a", "/simulations/results/R1/gabarito",
                       "/simulations/results/R1"};
}

void TestRouter::reportedLocation()
{
    QFETCH(bool, follows);
    QFETCH(QStringList, afterEachStep);
    QFETCH(QStringList, signalled);

    FollowPushes option(follows);
    QStringList log;
    QStringList heard;
    // Starts empty so that the connection below exists before the first location is set, and "/"
    // is heard.
    Router router({.routes = sampleTable(&log), .initialLocation = {}});
    connect(&router, &Router::locationChanged, &router, [&heard](const QString &l) { heard << l; });
    router.go(QStringLiteral("/"));
    Navigator navigator(&router);

    QStringList reported;
    const std::vector<std::function<void()>> steps = {
        [&] { router.go(QStringLiteral("/hoje")); },
        [&] { router.push(QStringLiteral("/a")); },
        [&] { router.push(QStringLiteral("/b?x=1")); },
        [&] { router.pushModal({.content = new QWidget}); },
        [&] { router.pop(); },
        [&] { router.pop(); },
        [&] { router.go(QStringLiteral("/simulations/results/R1/gabarito")); },
        [&] { router.pop(); },
    };
    for (const auto &step : steps) {
        step();
        reported << router.location();
    }
    QCOMPARE(reported, afterEachStep);
    QCOMPARE(heard, signalled);
    // The nested go put the parent levels below, so the last pop revealed the results page.
    QCOMPARE(router.depth(), 2);
    QCOMPARE(router.currentState().name, QStringLiteral("results"));
}

void TestRouter::replaceLocation_data()
{
    QTest::addColumn<QString>("start");   // gone to
    QTest::addColumn<QString>("pushed");  // then pushed, when set
    QTest::addColumn<bool>("modalOnTop");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("location"); // reported afterwards
    QTest::addColumn<QString>("pageState"); // what the kept page last heard

    QTest::newRow("same route, new query")
        << "/questions" << "" << false << "/questions?search=x" << QStringList{"update /questions?search=x"}
        << "/questions?search=x" << "/questions?search=x";
    // Neither route sets a page key, yet replacing keeps the widget and gives it the state of
    // "/enem", unlike a go, which judges by the key.
    QTest::newRow("another route of the same screen")
        << "/questions" << "" << false << "/enem?search=y" << QStringList{"update /enem?search=y"} << "/enem?search=y"
        << "/enem?search=y";
    QTest::newRow("a pushed page")
        << "/hoje" << "/questions?attach=1&limit=2" << false << "/questions?attach=1&limit=2&search=z"
        << QStringList{"update /questions?attach=1&limit=2&search=z"} << "/questions?attach=1&limit=2&search=z"
        << "/questions?attach=1&limit=2&search=z";
    QTest::newRow("the page under a modal route")
        << "/questions" << "" << true << "/questions?id=9" << QStringList{"update /questions?id=9"} << "/questions?id=9"
        << "/questions?id=9";
    // The router reports the new location all the same. The page simply has no way to hear of it,
    // so its name stays "/plain".
    QTest::newRow("a route without an update hook keeps its page as built")
        << "/plain" << "" << false << "/plain?x=1" << QStringList{} << "/plain?x=1" << "/plain";
    // An unknown location is dropped whole: no signal, no update, and the old location stays.
    QTest::newRow("a location nothing shows changes nothing")
        << "/questions" << "" << false << "/nowhere" << QStringList{} << "/questions" << "/questions";
}

void TestRouter::replaceLocation()
{
    QFETCH(QString, start);
    QFETCH(QString, pushed);
    QFETCH(bool, modalOnTop);
    QFETCH(QString, replacement);
    QFETCH(QStringList, log);
    QFETCH(QString, location);
    QFETCH(QString, pageState);

    // With pushes reported, location() speaks for the pushed page too, which the row with a pushed
    // page compares.
    FollowPushes option(true);
    QStringList built;
    // A table of its own, because "/questions" needs an updater here and has none in
    // sampleTable().
    const std::vector<Route> table = {
        {.path = "/hoje", .builder = logged(&built)},
        {.path = "/questions", .builder = logged(&built), .update = loggedUpdate(&built)},
        {.path = "/enem", .builder = logged(&built), .update = loggedUpdate(&built)},
        {.path = "/plain", .builder = logged(&built)},
    };
    Router router({.routes = table, .initialLocation = start});
    Navigator navigator(&router);
    std::optional<test::TaskResult<QVariant>> push;
    if (!pushed.isEmpty())
        push = test::runTask(router.push(pushed), 0);
    QWidget *modal = nullptr;
    if (modalOnTop) {
        modal = new QWidget;
        router.pushModal({.content = modal});
    }
    // Taken with the modal route already counted, so the comparison afterwards shows that
    // replacing neither adds nor removes an entry.
    const int depth = router.depth();
    QPointer<QWidget> page = router.currentPage();
    const QString before = router.location();
    QStringList heard;
    connect(&router, &Router::locationChanged, &router, [&heard](const QString &l) { heard << l; });
    QStringList replaced;
    connect(&router, &Router::locationReplaced, &router, [&replaced, page](QWidget *w, const RouteState &state) {
        replaced << (w == page ? QStringLiteral("page ") : QStringLiteral("other ")) + state.location;
    });
    // Drops the builds from setting up, so that the log holds just what the replacement caused.
    built.clear();

    router.replaceLocation(replacement);

    QCOMPARE(built, log);
    QCOMPARE(router.location(), location);
    // One signal for a changed location and none for an unchanged one.
    QCOMPARE(heard, location == before ? QStringList{} : QStringList{location});
    // locationReplaced hands over the page's widget, and with a modal route on top that is still
    // the page and not the content.
    QCOMPARE(replaced, location == before ? QStringList{} : QStringList{QStringLiteral("page ") + location});
    QCOMPARE(router.depth(), depth);
    QCOMPARE(router.currentPage(), page.data());
    QCOMPARE(located(page), pageState);
    if (modal)
        QCOMPARE(router.topWidget(), modal);
    if (push) {
        // The page still answers the push that opened it, and back leaves it as before.
        router.pop(QVariant(7));
        QTRY_VERIFY(push->finished());
        QCOMPARE(push->value(), QVariant(7));
        QCOMPARE(router.location(), start);
    }
}

void TestRouter::backKeysPopAndFocusReturns_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("motion");
    QTest::addColumn<bool>("pops");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false << true;
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier) << false << true;
    QTest::newRow("back key") << int(Qt::Key_Back) << Qt::KeyboardModifiers() << false << true;
    // With motion on, the leaving page is still being drawn when the key has been handled, and the
    // focus has to go back all the same.
    QTest::newRow("Escape, reverse transition") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true << true;
    // The arrow is a key of the page itself, such as moving the cursor in a field, and goes back
    // only together with Alt.
    QTest::newRow("Left alone") << int(Qt::Key_Left) << Qt::KeyboardModifiers() << false << false;
    QTest::newRow("Ctrl+Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << false;
}

// Keys travel as from the keyboard: to the window's focus widget, then up to the
// navigator. A page shown again gets the focus it had, so its own keys work at once.
void TestRouter::backKeysPopAndFocusReturns()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, motion);
    QFETCH(bool, pops);
    // Left empty for rows without motion. When filled, it lives to the end of the case and then
    // restores reduced motion.
    std::optional<MotionOn> motionOn;
    if (motion)
        motionOn.emplace();
    Router router({.routes = {{.path = "/a", .builder = [](const RouteState &) -> QWidget * {
                                   auto *page = new QWidget;
                                   (new QLineEdit(page))->setObjectName(QStringLiteral("field"));
                                   return page;
                               }},
                              {.path = "/b", .builder = [](const RouteState &) { return new QWidget; }}},
                   .initialLocation = QStringLiteral("/a")});
    Navigator navigator(&router);
    navigator.resize(400, 300);
    navigator.show();
    navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    QPointer<QWidget> a = router.currentPage();
    auto *field = a->findChild<QLineEdit *>(QStringLiteral("field"));
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);

    auto pushed = test::runTask(router.push(QStringLiteral("/b")), 0);
    QCOMPARE(router.depth(), 2);
    // The focus has to leave the covered page, or the key below would go to a hidden field.
    QTRY_VERIFY(QApplication::focusWidget() && !a->isAncestorOf(QApplication::focusWidget()));

    // Sent to the window and not to a widget, so that the application's own routing picks the
    // receiver.
    QTest::keyClick(navigator.windowHandle(), Qt::Key(key), modifiers);
    QCOMPARE(router.depth(), pops ? 1 : 2);
    if (!pops)
        return;
    QTRY_VERIFY(pushed.finished());
    // Compares with the field itself: giving the focus to the page around it would not do.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QVERIFY(field->isVisible());
}

// A prebuilt page is made once, at the navigator's size and laid out, without a router
// until its go takes it; the go builds nothing more. A go elsewhere, or another prebuild,
// lets it go; a page the stack keeps is not built ahead again.
void TestRouter::prebuiltPagesAreTakenByTheirGo()
{
    QStringList log;
    Router router({.routes = sampleTable(&log), .initialLocation = QStringLiteral("/")});
    Navigator navigator(&router);
    navigator.resize(400, 300);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    log.clear();

    // Builds the page for a location without going there: the log grows by one, but the location
    // below is still "/".
    router.prebuild(QStringLiteral("/a"));
    QCOMPARE(log, QStringList{"build /a"});
    QCOMPARE(router.prebuiltPages(), 1);
    QPointer<QWidget> made;
    // The page is looked up by the name its builder gave it, among the navigator's children, which
    // also shows who holds it meanwhile.
    for (QWidget *w : navigator.findChildren<QWidget *>())
        if (w->accessibleName() == u"/a")
            made = w;
    QVERIFY(made);
    QCOMPARE(made->size(), navigator.size());
    QVERIFY(!made->isVisible());
    // The page is not on the stack yet, so code in it that asks for its router has to cope with
    // null.
    QVERIFY(Router::of(made) == nullptr);
    QCOMPARE(router.location(), QStringLiteral("/"));

    router.go(QStringLiteral("/a"));
    // Still the one build from before: the go took the waiting page instead of calling the
    // builder.
    QCOMPARE(log, QStringList{"build /a"});
    QCOMPARE(router.currentPage(), made.data());
    QVERIFY(showsOnTop(navigator, made));
    QCOMPARE(Router::of(made), &router);
    QCOMPARE(router.prebuiltPages(), 0);

    // Built ahead for one place, the navigation goes to another: the page goes.
    log.clear();
    router.prebuild(QStringLiteral("/b"));
    QPointer<QWidget> unused;
    for (QWidget *w : navigator.findChildren<QWidget *>())
        if (w->accessibleName() == u"/b")
            unused = w;
    QVERIFY(unused);
    // Prebuilding the same location again does not reuse the waiting page. It is built afresh, and
    // the earlier one is deleted on a later turn.
    router.prebuild(QStringLiteral("/b"));
    QCOMPARE(log, (QStringList{"build /b", "build /b"}));
    QTRY_VERIFY(!unused);
    router.go(QStringLiteral("/hoje"));
    QCOMPARE(router.prebuiltPages(), 0);
    // "/hoje" is built by its own go, since what was waiting had been made for "/b".
    QCOMPARE(log, (QStringList{"build /b", "build /b", "build /hoje"}));
    // The shell the stack holds is kept by a go to another tab: nothing is built ahead.
    log.clear();
    // "/liga" shares the key "main-shell" with the "/hoje" page on the stack. A go would keep that
    // page, so one built ahead would be wasted.
    router.prebuild(QStringLiteral("/liga"));
    QCOMPARE(router.prebuiltPages(), 0);
    QVERIFY(log.isEmpty());
}

void TestRouter::navigatorShowsStack()
{
    QStringList log;
    Router router({.routes = sampleTable(&log), .initialLocation = QStringLiteral("/a")});
    Navigator navigator(&router);
    navigator.resize(400, 300);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));

    QPointer<QWidget> a = router.currentPage();
    QCOMPARE(located(a), QStringLiteral("/a"));
    QVERIFY(showsOnTop(navigator, a));
    // A page finds its router through the widget itself, which is how GuardedPage reaches it as
    // well.
    QCOMPARE(Router::of(a), &router);

    router.push(QStringLiteral("/b"));
    QPointer<QWidget> b = router.currentPage();
    QCOMPARE(located(b), QStringLiteral("/b"));
    QVERIFY(showsOnTop(navigator, b));
    // The page below stays alive for back, out of sight.
    QVERIFY(a && !a->isVisible());

    router.pop();
    QVERIFY(showsOnTop(navigator, a));
    QVERIFY(a->isVisible());
    // Off the stack means no router, even before the widget is gone.
    QVERIFY(Router::of(b) == nullptr);
    QTRY_VERIFY(!b);

    // A nested go shows the deepest level, with its parents alive underneath.
    router.go(QStringLiteral("/simulations/results/R1/gabarito"));
    // One entry for each matched level: "/simulations", the results page and "gabarito".
    QCOMPARE(router.depth(), 3);
    QCOMPARE(located(router.currentPage()), QStringLiteral("/simulations/results/R1/gabarito"));
    QVERIFY(showsOnTop(navigator, router.currentPage()));
    QTRY_VERIFY(!a);
    // Back reveals the parent level, which is kept when the child is opened again.
    router.pop();
    QPointer<QWidget> results = router.currentPage();
    // The parent was built as part of the longer match, and its state carries the whole location,
    // so it bears the leaf's name. location() reports the part matched by the parent itself.
    QCOMPARE(located(results), QStringLiteral("/simulations/results/R1/gabarito"));
    QCOMPARE(router.location(), QStringLiteral("/simulations/results/R1"));
    log.clear();
    router.go(QStringLiteral("/simulations/results/R1/gabarito"));
    // One build for three levels: the two parents are still on the stack under their keys and are
    // kept.
    QCOMPARE(log, QStringList{"build /simulations/results/R1/gabarito"});
    router.pop();
    QCOMPARE(router.currentPage(), results.data());

    // A navigator that goes away first leaves a router that still navigates.
    auto *second = new Navigator(&router);
    QVERIFY(second->isAncestorOf(router.currentPage()));
    delete second;
    router.go(QStringLiteral("/c"));
    QCOMPARE(located(router.currentPage()), QStringLiteral("/c"));
}

void TestRouter::transitionsAnimate_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void TestRouter::transitionsAnimate()
{
    QFETCH(bool, reduced);

    // The guard comes first and the row's setting after it, so reduced motion is restored at the
    // end of either row.
    MotionOn motion;
    PageTransition::setReducedMotion(reduced);
    // One painted step: the even progress, the value after the easing curve, and the way it ran.
    struct Frame {
        qreal linear;
        qreal curved;
        TransitionDirection direction;
    };
    std::vector<Frame> frames;
    // Records each call to paint. The durations at its end, 300 ms forward and 500 ms in reverse,
    // differ so that the clock checks below can tell the two apart.
    auto recording = std::make_shared<CustomTransition>(
        [&frames](QPainter &p, const QPixmap &snapshot, const QRectF &target, const TransitionProgress &progress) {
            frames.push_back({progress.linear, progress.curved, progress.direction});
            // A curve may run past 0 or 1, which setOpacity() does not accept, so the value is
            // held within the range.
            p.setOpacity(std::clamp(progress.curved, 0.0, 1.0));
            p.drawPixmap(target, snapshot, QRectF(snapshot.rect()));
        },
        300ms, 500ms, QEasingCurve::OutCubic);
    QStringList log;
    std::vector<Route> routes = sampleTable(&log);
    routes.push_back({.path = "/animated", .builder = logged(&log), .transition = recording});
    Router router({.routes = std::move(routes), .initialLocation = QStringLiteral("/a")});
    Navigator navigator(&router);
    navigator.resize(200, 150);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QWidget *below = router.currentPage();

    QElapsedTimer clock;
    clock.start();
    router.push(QStringLiteral("/animated"));
    QPointer<QWidget> page = router.currentPage();
    // Read directly after the push: a transition begins in the call itself and not on a later
    // turn.
    QCOMPARE(navigator.isTransitioning(), !reduced);
    if (reduced) {
        QVERIFY(showsOnTop(navigator, page));
        router.pop();
        QVERIFY(!navigator.isTransitioning());
        QVERIFY(showsOnTop(navigator, below));
        // With reduced motion the painting function is not called even once. The page simply
        // appears.
        QVERIFY(frames.empty());
        return;
    }
    // While it enters, the page cannot be clicked and the one below still shows.
    QVERIFY(!showsOnTop(navigator, page));
    QVERIFY(below->isVisible());
    QTRY_VERIFY(!navigator.isTransitioning());
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY(showsOnTop(navigator, page));
    QVERIFY(!below->isVisible());
    QVERIFY(!frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
        QCOMPARE(frames[i].direction, TransitionDirection::Forward);
        // qFuzzyCompare() compares relative to the values and is no use near 0, where the curve
        // starts. Adding 1 to both sides moves them away from it.
        QVERIFY(qFuzzyCompare(1.0 + frames[i].curved, 1.0 + QEasingCurve(QEasingCurve::OutCubic).valueForProgress(frames[i].linear)));
        // Frames may repeat a value but must not run backwards.
        if (i > 0)
            QVERIFY(frames[i].linear >= frames[i - 1].linear);
    }

    frames.clear();
    clock.restart();
    router.pop();
    QVERIFY(navigator.isTransitioning());
    // The revealed page is back at once under the leaving one.
    QVERIFY(below->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!navigator.isTransitioning(), 3000);
    // Leaving uses the second duration of the recording transition.
    QVERIFY(clock.elapsed() >= 500);
    QVERIFY(!frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
        // In reverse the progress runs down from 1 to 0, so the comparison below is the other way
        // round from the one for entering.
        QCOMPARE(frames[i].direction, TransitionDirection::Reverse);
        if (i > 0)
            QVERIFY(frames[i].linear <= frames[i - 1].linear);
    }
    QTRY_VERIFY(!page);
    QVERIFY(showsOnTop(navigator, below));

    // A go that replaces the stack enters over the old page, which stays until it ends.
    router.go(QStringLiteral("/animated"));
    // The old page is off the stack already but has to stay visible beneath the entering one. It
    // is deleted after the transition ends.
    QPointer<QWidget> old = below;
    QVERIFY(navigator.isTransitioning());
    QVERIFY(old && old->isVisible());
    QTRY_VERIFY(!navigator.isTransitioning());
    QTRY_VERIFY(!old);
    QVERIFY(showsOnTop(navigator, router.currentPage()));
}

void TestRouter::transitionStrategiesPaint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qreal>("curved");
    QTest::addColumn<QPoint>("probe");
    // Compared with a tolerance of 2. Half of 255 is 127.5, so the exact value depends on
    // rounding.
    QTest::addColumn<int>("alpha"); // of the probe pixel

    // A 40 × 40 opaque snapshot drawn at (0, 0) into a 40 × 80 canvas.
    QTest::newRow("fade, half") << "fade" << 0.5 << QPoint(20, 20) << 128;
    QTest::newRow("fade, start") << "fade" << 0.0 << QPoint(20, 20) << 0;
    // An offset of 0.5 times the height of 40 is 20, so at the start the snapshot covers y from 20
    // to 60. The probe at 50 is covered and the one at 5 is not.
    QTest::newRow("slide, start: half its height below") << "slide" << 0.0 << QPoint(20, 50) << 255;
    QTest::newRow("slide, start: its place is empty") << "slide" << 0.0 << QPoint(20, 5) << 0;
    QTest::newRow("slide, rest") << "slide" << 1.0 << QPoint(20, 5) << 255;
    // At 1.5 the snapshot has gone half the offset too far, 10 up, and covers y from -10 to 30.
    // The probe at 35 lies below it, although it is covered at rest.
    QTest::newRow("slide, overshoot goes past its place") << "slide" << 1.5 << QPoint(20, 35) << 0;
    // At the scale 0.5 the snapshot is 20 × 20 around the centre and covers 10 to 30 both ways, so
    // (20, 20) is covered and (3, 3) is empty.
    QTest::newRow("scale, start: centre covered") << "scale" << 0.0 << QPoint(20, 20) << 255;
    QTest::newRow("scale, start: corner empty") << "scale" << 0.0 << QPoint(3, 3) << 0;
    QTest::newRow("scale, rest: corner covered") << "scale" << 1.0 << QPoint(3, 3) << 255;
    // The progress is 0 and the page is still drawn in full, because this strategy ignores it.
    QTest::newRow("none draws at rest") << "none" << 0.0 << QPoint(3, 3) << 255;
}

void TestRouter::transitionStrategiesPaint()
{
    QFETCH(QString, kind);
    QFETCH(qreal, curved);
    QFETCH(QPoint, probe);
    QFETCH(int, alpha);

    PageTransitionPtr transition;
    if (kind == QLatin1String("fade"))
        transition = std::make_shared<FadeTransition>(220ms, 300ms);
    else if (kind == QLatin1String("slide"))
        transition = std::make_shared<SlideTransition>(QPointF(0, 0.5), false, 220ms, 300ms);
    else if (kind == QLatin1String("scale"))
        transition = std::make_shared<ScaleTransition>(0.5, false, 220ms, 300ms);
    else
        transition = std::make_shared<NoTransition>();

    QPixmap snapshot(40, 40);
    snapshot.fill(Qt::red);
    // Twice as tall as the snapshot, so that a page slid down stays on the canvas and can be
    // probed.
    QImage canvas(40, 80, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read below.
        QPainter painter(&canvas);
        transition->paint(painter, snapshot, QRectF(0, 0, 40, 40), {curved, curved, TransitionDirection::Forward});
    }
    QVERIFY2(qAbs(qAlpha(canvas.pixel(probe)) - alpha) <= 2,
             qPrintable(QStringLiteral("alpha %1").arg(qAlpha(canvas.pixel(probe)))));

    // Durations and curves each way, and the reduced-motion switch.
    MotionOn motion;
    // With one curve given, both directions use it. The second object has its own curve for the
    // reverse.
    const FadeTransition plain(220ms, 300ms, QEasingCurve::OutCubic);
    const FadeTransition twoCurves(220ms, 300ms, QEasingCurve::OutBack, QEasingCurve::InCubic);
    QCOMPARE(plain.durationMs(TransitionDirection::Reverse), 300);
    QCOMPARE(plain.progress(0.3, TransitionDirection::Reverse).curved, QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.3));
    QCOMPARE(twoCurves.progress(0.3, TransitionDirection::Reverse).curved, QEasingCurve(QEasingCurve::InCubic).valueForProgress(0.3));
    // OutBack runs past its end before settling, and progress() must not clip that, or the
    // overshoot would be lost.
    QVERIFY(twoCurves.progress(0.8, TransitionDirection::Forward).curved > 1.0);
    QCOMPARE(plain.durationMs(TransitionDirection::Forward), 220);
    PageTransition::setReducedMotion(true);
    // The switch works through the duration, which becomes 0 for a transition that was made while
    // motion was on.
    QCOMPARE(plain.durationMs(TransitionDirection::Forward), 0);
}

void TestRouter::navigationFromBuildersIsQueued()
{
    QStringList log;
    Source source;
    RefreshListenable refresh;
    refresh.listen(&source, &Source::changed);
    bool moved = false;
    // The builder needs the router, which does not exist when the routes are written. It is set
    // below, before the first go. The empty initial location keeps a builder from running earlier.
    Router *self = nullptr;
    std::vector<Route> routes = sampleTable(&log);
    // A page that navigates while it is being built, and one whose construction makes a
    // refresh source fire.
    routes.push_back({.path = "/bounce", .builder = [&](const RouteState &) {
                          self->go(QStringLiteral("/b"));
                          return new QWidget;
                      }});
    routes.push_back({.path = "/notify", .builder = [&](const RouteState &) {
                          // Raised before the signal, so the redirects that the signal reruns
                          // already send "/notify" to "/c".
                          moved = true;
                          Q_EMIT source.changed();
                          return new QWidget;
                      }});
    Router router({.routes = std::move(routes),
                   .redirect = [&moved](const RouteState &s) -> std::optional<QString> {
                       if (moved && s.location == QLatin1String("/notify"))
                           return QStringLiteral("/c");
                       return std::nullopt;
                   },
                   .refresh = &refresh,
                   .initialLocation = {}});
    self = &router;
    Navigator navigator(&router);
    router.go(QStringLiteral("/bounce"));
    // Both the outer go and the one made inside the builder are done when the call returns. The
    // inner one waited for the outer to finish and then replaced its page, so the depth is 1.
    QCOMPARE(router.location(), QStringLiteral("/b"));
    QCOMPARE(router.depth(), 1);
    QCOMPARE(located(router.currentPage()), QStringLiteral("/b"));

    router.go(QStringLiteral("/notify"));
    // The refresh that came during the build was held back in the same way, and its redirect took
    // effect before go() returned.
    QCOMPARE(router.location(), QStringLiteral("/c"));
    QCOMPARE(router.depth(), 1);
}

// Gives this suite a main() of its own. With the widgets module in use, the macro creates the
// QApplication that the windows and the focus checks need.
QTEST_MAIN(TestRouter)
#include "tst_router.moc"
