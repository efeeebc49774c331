/*
 * Compiles a tree of routes into pattern nodes once and answers locations from them. A match
 * splits the path into segments, walks the nodes depth first and copies one shared base state for
 * each matched level, parent before child. Resolving repeats that match for every redirect target
 * until a location stays or the chain fails. The compiled data is const and shared, so copies of a
 * table point at the same nodes.
 */
#include "platform/router/route_table.h"

#include "platform/async/log_categories.h"

#include <QDebug>

namespace kelvra {

namespace {

struct Segment {
    QString text; // literal (decoded) or parameter name
    bool parameter = false;
};

// The route pointer refers to an element of Data::routes, so that vector must not change once its
// nodes are compiled.
struct Node {
    const Route *route = nullptr;
    QString fullPath;
    std::vector<Segment> segments;
    std::vector<Node> children;
};

// The two lists run in parallel: raw rebuilds the matched location as it was written, decoded is
// compared and becomes parameter values. The raw views point into the string given to splitPath,
// which has to outlive them.
struct PathSegments {
    std::vector<QStringView> raw;
    std::vector<QString> decoded;
};

void splitPath(const QString &path, PathSegments &out)
{
    const QStringView view(path);
    qsizetype start = 1; // past the leading "/"
    // The size test keeps "/" free of segments; without it the root would yield one empty segment.
    // "/a//b" gives "a", "" and "b", so doubled slashes stay visible to the matcher.
    while (start <= view.size() && view.size() > 1) {
        qsizetype end = view.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = view.size();
        const QStringView raw = view.mid(start, end - start);
        out.raw.push_back(raw);
        out.decoded.push_back(decodePathSegment(raw));
        start = end + 1;
    }
}

// "/profile/:username" becomes the literal "profile" and the parameter "username". The pattern "/"
// has no segments at all, so it consumes nothing and can be the parent of any path.
std::vector<Segment> compilePattern(QStringView pattern)
{
    std::vector<Segment> out;
    for (const QStringView part : pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char(':')))
            out.push_back({part.mid(1).toString(), true});
        else
            out.push_back({decodePathSegment(part), false});
    }
    return out;
}

void compile(const std::vector<Route> &routes, const QString &parentPath, bool topLevel, std::vector<Node> &out)
{
    for (const Route &route : routes) {
        const bool absolute = route.path.startsWith(QLatin1Char('/'));
        // A top-level path must start with "/", while a nested one must not and cannot be empty. A
        // route that breaks this is skipped together with its children.
        if (absolute != topLevel || (!topLevel && route.path.isEmpty())) {
            qCWarning(lcRouter).noquote() << "❌ Rota ignorada (caminho inválido para o nível):" << route.path;
            continue;
        }
        Node node;
        node.route = &route;
        // A parent of "/" is joined as empty text, so its child "timer" gets "/timer" and not
        // "//timer".
        if (topLevel)
            node.fullPath = route.path;
        else
            node.fullPath = (parentPath == QLatin1String("/") ? QString() : parentPath) + QLatin1Char('/') + route.path;
        node.segments = compilePattern(route.path);
        compile(route.routes, node.fullPath, false, node.children);
        out.push_back(std::move(node));
    }
}

struct Level {
    const Node *node;
    qsizetype end; // path segments consumed up to and including this level
};

// Tries the nodes in table order from segment pos and backtracks when a node fits but its children
// cannot cover the rest. For "/profile/ana/edit", the node "/profile/:username" ends at segment 2
// of 3, so its child "edit" has to take the last one. On success levels holds the path from parent
// to leaf; on failure params and levels are as they were on entry.
bool matchNodes(const std::vector<Node> &nodes, const PathSegments &path, qsizetype pos,
                std::vector<std::pair<QString, QString>> &params, std::vector<Level> &levels)
{
    const qsizetype count = qsizetype(path.raw.size());
    for (const Node &node : nodes) {
        qsizetype p = pos;
        const size_t paramsBefore = params.size();
        bool ok = true;
        for (const Segment &segment : node.segments) {
            if (p >= count) {
                ok = false;
                break;
            }
            if (segment.parameter) {
                // An empty segment ("a//b") never fills a parameter.
                if (path.raw[size_t(p)].isEmpty()) {
                    ok = false;
                    break;
                }
                params.emplace_back(segment.text, path.decoded[size_t(p)]);
            } else if (path.decoded[size_t(p)] != segment.text) {
                ok = false;
                break;
            }
            ++p;
        }
        if (ok) {
            levels.push_back({&node, p});
            // Children are tried only while segments remain, so a node that ends exactly at the
            // path's end is the leaf.
            if (p == count || matchNodes(node.children, path, p, params, levels))
                return true;
            levels.pop_back();
        }
        // Drops the parameters this node collected, also those of a partial match, before the next
        // sibling is tried.
        params.resize(paramsBefore);
    }
    return false;
}

// Rebuilds the first end segments still encoded: with end 2, "/profile/ana/edit" gives
// "/profile/ana". A level that consumed nothing reads as "/".
QString joinRaw(const PathSegments &path, qsizetype end)
{
    if (end == 0)
        return QStringLiteral("/");
    QString out;
    for (qsizetype i = 0; i < end; ++i) {
        out += QLatin1Char('/');
        out += path.raw[size_t(i)];
    }
    return out;
}

// Locations for logs: the path only, since queries may carry invitation tokens.
QString loggable(const QString &location)
{
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    return q < 0 ? location : location.left(q);
}

} // namespace

struct RouteTable::Data {
    std::vector<Route> routes;
    RedirectFn redirect;
    std::vector<Node> nodes;
};

RouteTable::RouteTable() : RouteTable(std::vector<Route>{}) {}

RouteTable::RouteTable(std::vector<Route> routes, RedirectFn redirect)
{
    auto data = std::make_shared<Data>();
    data->routes = std::move(routes);
    data->redirect = std::move(redirect);
    // Runs only after the routes are in their final place, because the nodes keep pointers to
    // them.
    compile(data->routes, QString(), true, data->nodes);
    d = std::move(data);
}

const std::vector<Route> &RouteTable::routes() const
{
    return d->routes;
}

Resolution RouteTable::match(const QString &location, const QVariant &extra) const
{
    Resolution out;
    ParsedLocation parsed;
    const bool valid = parseLocation(location, parsed);
    // A text that does not parse is kept as given, so the error state still shows what was asked
    // for.
    out.location = valid ? parsed.location : location;
    out.chain << out.location;

    RouteState base;
    base.location = out.location;
    base.uri = QUrl(out.location, QUrl::TolerantMode);
    base.extra = extra;
    if (valid)
        base.queryParameters = parseQuery(parsed.query);

    PathSegments path;
    std::vector<std::pair<QString, QString>> params;
    std::vector<Level> levels;
    if (valid) {
        splitPath(parsed.path, path);
        matchNodes(d->nodes, path, 0, params, levels);
    }
    // A match of the root also leaves a level here, so an empty list means that no route fitted.
    if (levels.empty()) {
        out.error = RouteError::NoMatch;
        base.error = RouteError::NoMatch;
        out.errorState = std::move(base);
        return out;
    }
    // Inserted parents first, so when a child repeats a parent's parameter name, the child's value
    // wins at every level.
    for (const auto &[name, value] : params)
        base.pathParameters.insert(name, value);
    out.matches.reserve(levels.size());
    for (const Level &level : levels) {
        RouteMatch m{level.node->route, base};
        m.state.matchedLocation = joinRaw(path, level.end);
        m.state.fullPath = level.node->fullPath;
        m.state.name = level.node->route->name;
        // Without a key of its own, a page is told apart by its matched path: "/profile/ana" and
        // "/profile/bob" are two pages, whereas a fixed key makes them one.
        m.state.pageKey = level.node->route->pageKey.isEmpty() ? m.state.matchedLocation : level.node->route->pageKey;
        out.matches.push_back(std::move(m));
    }
    return out;
}

Resolution RouteTable::resolve(const QString &location, const QVariant &extra) const
{
    QStringList chain;
    QString current = location;
    for (;;) {
        Resolution r = match(current, extra);
        if (!chain.isEmpty())
            r.chain = chain + r.chain;
        chain = r.chain;
        if (!r.ok())
            return r;

        // A redirect that names the location it was given means stay.
        const auto redirected = [&r](const std::optional<QString> &answer) -> std::optional<QString> {
            if (!answer)
                return std::nullopt;
            ParsedLocation target;
            // Comparing canonical forms lets a redirect from "/timer" to "/timer/" count as
            // staying.
            const QString next = parseLocation(*answer, target) ? target.location : *answer;
            return next == r.location ? std::nullopt : std::optional<QString>(next);
        };
        std::optional<QString> next;
        if (d->redirect)
            next = redirected(d->redirect(r.matches.back().state));
        // The routes' redirects are asked only if the global one stays, and the first to name
        // another location ends the search.
        for (size_t i = 0; !next && i < r.matches.size(); ++i) {
            if (r.matches[i].route->redirect)
                next = redirected(r.matches[i].route->redirect(r.matches[i].state));
        }
        if (!next) {
            // Only the deepest route needs a builder; parents without one are allowed.
            if (r.matches.back().route->builder)
                return r;
            r.error = RouteError::NoPage;
            // Copied before the matches are cleared, as the state lives in them.
            r.errorState = r.matches.back().state;
            r.errorState.error = RouteError::NoPage;
            r.matches.clear();
            return r;
        }

        RouteError failure = RouteError::None;
        // The chain holds the first location plus one for each redirect followed, so after five
        // redirects its size is 6 and a sixth fails. Whole locations are compared, which makes
        // "/a" and "/a?x=1" different stops.
        if (chain.contains(*next))
            failure = RouteError::RedirectLoop;
        else if (chain.size() > kRedirectLimit)
            failure = RouteError::TooManyRedirects;
        if (failure != RouteError::None) {
            qCWarning(lcRouter).noquote() << "⚠️" << (failure == RouteError::RedirectLoop ? "Redirecionamento em ciclo:"
                                                                                : "Redirecionamentos demais:")
                               << loggable(chain.first()) << "→" << loggable(*next);
            // Only matched, so no further redirect runs; this fills the error state with the
            // target that was not reached.
            Resolution failed = match(*next, extra);
            if (failed.ok())
                failed.errorState = failed.matches.back().state;
            failed.matches.clear();
            failed.chain = chain;
            failed.chain << failed.location;
            failed.error = failure;
            failed.errorState.error = failure;
            return failed;
        }
        current = *next;
    }
}

} // namespace kelvra
