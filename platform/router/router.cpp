/*
 * Keeps the stack of pages and modals and changes it for each navigation. Public calls pass
 * through one queue, so a change is complete before the next begins. The do-methods resolve a
 * location through the route table, edit the entries and describe the difference as a StackChange,
 * which commit hands to the navigator before it sends the signals. Each push shares a completion
 * object between its entry and the task the caller awaits, and that object is fulfilled when the
 * entry is popped, removed, reused by a go or outlived by the router's end.
 */
#include "platform/router/router.h"

#include "platform/async/log_categories.h"
#include "platform/router/navigator.h"
#include "platform/router/pop_scope.h"
#include "platform/router/route_entry.h"
#include "platform/router/route_slot.h"

#include <QCoroSignal>
#include <QDebug>
#include <QWidget>
#include <algorithm>
#include <atomic>

namespace kelvra {

namespace detail {
// The first call decides the result; later calls, and calls without a completion, do nothing. That
// lets each path that ends an entry call it without checking.
void completePush(const std::shared_ptr<PushCompletion> &completion, const QVariant &result)
{
    if (!completion || completion->done)
        return;
    // Set before the queued signal goes out, so an awaiter that arrives in between takes the
    // result and does not wait.
    completion->done = true;
    completion->result = result;
    // Queued, so the awaiting screen resumes after the stack change has settled and may
    // navigate again at once.
    QMetaObject::invokeMethod(
        &completion->notifier, [completion] { Q_EMIT completion->notifier.finished(); }, Qt::QueuedConnection);
}
} // namespace detail

namespace {
// One setting for the whole process, shared by all routers.
std::atomic<bool> g_locationFollowsPushes{false};

QString loggablePath(const QString &location)
{
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    return q < 0 ? location : location.left(q);
}

const char *describe(RouteError error)
{
    switch (error) {
    case RouteError::None:
        return "";
    case RouteError::NoMatch:
        return "nenhuma rota para";
    case RouteError::NoPage:
        return "rota sem página para";
    case RouteError::TooManyRedirects:
        return "redirecionamentos demais para";
    case RouteError::RedirectLoop:
        return "redirecionamento em ciclo para";
    }
    return "";
}

PageTransitionPtr defaultModalTransition()
{
    static const PageTransitionPtr fade = std::make_shared<FadeTransition>(
        std::chrono::milliseconds(150), std::chrono::milliseconds(150), QEasingCurve::OutCubic);
    return fade;
}

// Finds scopes at any depth below the widget. They are held as QPointers because a handler of one
// scope's signal may delete another, so callers test each one before use.
QList<QPointer<PopScope>> scopesOf(const QWidget *widget)
{
    QList<QPointer<PopScope>> out;
    if (widget) {
        for (PopScope *scope : widget->findChildren<PopScope *>())
            out.append(scope);
    }
    return out;
}
} // namespace

Router::Router(RouterConfig config, QObject *parent)
    : QObject(parent), m_table(std::move(config.routes), std::move(config.redirect)),
      m_onUnmatched(std::move(config.onUnmatched)), m_defaultTransition(std::move(config.defaultTransition))
{
    if (!m_defaultTransition) {
        m_defaultTransition = std::make_shared<FadeTransition>(std::chrono::milliseconds(200),
                                                               std::chrono::milliseconds(200), QEasingCurve::OutCubic);
    }
    if (config.refresh)
        connect(config.refresh, &RefreshListenable::refreshRequested, this, &Router::refresh);
    // Comes last because building pages needs the default transition. The stack made here is shown
    // once a navigator attaches.
    if (!config.initialLocation.isEmpty())
        go(config.initialLocation);
}

// The busy count is raised and never lowered, so a navigation started by a handler during teardown
// is only queued and never runs.
Router::~Router()
{
    // Nothing may navigate any more; every open push ends with a null result.
    ++m_busy;
    m_pending.clear();
    for (const EntryPtr &entry : m_entries)
        detail::completePush(entry->completion, {});
    if (m_navigator) {
        m_navigator->routerGone();
    } else {
        // Without a navigator, a page that has no parent has no other owner, so it is deleted
        // here; one with a parent is left to that parent.
        for (const EntryPtr &entry : m_entries) {
            if (entry->widget && !entry->widget->parent())
                delete entry->widget.data();
        }
    }
    for (const Prebuilt &p : m_prebuilt) {
        if (p.widget && !p.widget->parent())
            delete p.widget.data();
    }
}

void Router::setLocationFollowsPushes(bool follows)
{
    g_locationFollowsPushes.store(follows);
}

bool Router::locationFollowsPushes()
{
    return g_locationFollowsPushes.load();
}

// Climbs the parents and remembers the last slot passed before the navigator. A widget under the
// navigator but in no slot still gets the router.
Router *Router::of(const QWidget *widget)
{
    const detail::RouteSlot *slot = nullptr;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *s = qobject_cast<const detail::RouteSlot *>(w)) {
            slot = s;
        } else if (const auto *navigator = qobject_cast<const Navigator *>(w)) {
            // A page already taken off the stack (still fading out, or waiting to be
            // deleted) no longer has a router: it must not navigate any more.
            if (slot && navigator->m_slots.value(slot->id()) != slot)
                return nullptr;
            return navigator->router();
        }
    }
    return nullptr;
}

// Navigation started while another is being applied (from a builder, an update hook,
// a pop scope or a refresh source) waits for it to finish, so one change never
// interleaves with another.
void Router::runOrQueue(std::function<void()> op)
{
    // While a change is being applied the operation only joins the queue, so a caller cannot count
    // on its effect when the call returns.
    if (m_busy) {
        m_pending.push_back(std::move(op));
        return;
    }
    ++m_busy;
    op();
    // Runs in arrival order with the busy count still raised, so what a queued operation starts
    // goes to the end of the same queue.
    while (!m_pending.empty()) {
        // Taken out of the queue before it runs, because the operation may append to that queue.
        auto next = std::move(m_pending.front());
        m_pending.pop_front();
        next();
    }
    --m_busy;
}

void Router::go(const QString &location, const QVariant &extra)
{
    runOrQueue([this, location, extra] { doGo(location, extra); });
}

QCoro::Task<QVariant> Router::push(const QString &location, const QVariant &extra)
{
    // Created before the operation runs: a push that fails fulfils it at once, and a queued one
    // fulfils it much later.
    auto completion = std::make_shared<detail::PushCompletion>();
    runOrQueue([this, location, extra, completion] { doPush(location, extra, completion); });
    return awaitCompletion(completion);
}

QCoro::Task<QVariant> Router::pushModal(ModalRoute route)
{
    auto completion = std::make_shared<detail::PushCompletion>();
    runOrQueue([this, route = std::move(route), completion]() mutable { doPushModal(std::move(route), completion); });
    return awaitCompletion(completion);
}

// The completion is taken by value so that the coroutine keeps it alive while suspended. No member
// of the router is used, so the task can still finish after the router is gone.
QCoro::Task<QVariant> Router::awaitCompletion(std::shared_ptr<detail::PushCompletion> completion)
{
    if (!completion->done)
        (void)co_await waitForSignal(&completion->notifier, &AsyncNotifier::finished);
    co_return completion->result;
}

void Router::replaceLocation(const QString &location, const QVariant &extra)
{
    runOrQueue([this, location, extra] { doReplaceLocation(location, extra); });
}

void Router::pop(const QVariant &result)
{
    runOrQueue([this, result] { doPop(result); });
}

// Called during another navigation, it returns false although the queued attempt may still pop
// later. Otherwise the operation runs before runOrQueue returns, which is why it may capture a
// local by reference.
bool Router::maybePop()
{
    if (m_busy) {
        runOrQueue([this] { doMaybePop(); });
        return false;
    }
    bool popped = false;
    runOrQueue([this, &popped] { popped = doMaybePop(); });
    return popped;
}

// Modals count too: one page with a dialog above it can pop. Pop scopes are not asked here.
bool Router::canPop() const
{
    return m_entries.size() > 1;
}

void Router::refresh()
{
    runOrQueue([this] { doRefresh(); });
}

// Searches from the top and skips modals. With "/home" below a pushed "/timer", the answer is
// "/timer" if locations follow pushes and "/home" if they do not.
QString Router::location() const
{
    const bool follows = locationFollowsPushes();
    const detail::RouteEntry *topPage = nullptr;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const detail::RouteEntry &entry = **it;
        if (entry.modal)
            continue;
        if (!topPage)
            topPage = &entry;
        if (follows || !entry.pushed)
            return entry.location;
    }
    // Reached with a page only when every page was pushed, as after a push onto an empty stack;
    // the topmost one then counts.
    return topPage ? topPage->location : QString();
}

detail::RouteEntry *Router::topPageEntry() const
{
    const auto top = std::find_if(m_entries.rbegin(), m_entries.rend(), [](const EntryPtr &e) { return !e->modal; });
    return top == m_entries.rend() ? nullptr : top->get();
}

RouteState Router::currentState() const
{
    const detail::RouteEntry *top = topPageEntry();
    return top ? top->state : RouteState{};
}

QWidget *Router::topWidget() const
{
    return m_entries.empty() ? nullptr : m_entries.back()->widget.data();
}

QWidget *Router::currentPage() const
{
    const detail::RouteEntry *top = topPageEntry();
    return top ? top->widget.data() : nullptr;
}

// Asks the unmatched handler for another location and resolves it once, without the original
// extra. The result may still be a failure, and a second failure does not ask the handler again,
// so callers must check ok().
Resolution Router::recover(const Resolution &failed)
{
    qCWarning(lcRouter).noquote() << "⚠️ Navegação:" << describe(failed.error) << loggablePath(failed.location);
    if (!m_onUnmatched)
        return failed;
    const QString fallback = m_onUnmatched(failed.errorState);
    if (fallback.isEmpty())
        return failed;
    Resolution next = m_table.resolve(fallback);
    if (!next.ok())
        qCWarning(lcRouter).noquote() << "❌ Navegação: o destino alternativo também falhou:" << loggablePath(next.location);
    return next;
}

void Router::doGo(const QString &location, const QVariant &extra)
{
    Resolution resolution = m_table.resolve(location, extra);
    if (!resolution.ok())
        resolution = recover(resolution);
    if (resolution.ok())
        applyPages(resolution);
}

// Adds only the deepest route's page; parent levels of the location get no entry. A failed
// location ends the push with a null result before the fallback is tried.
void Router::doPush(const QString &location, const QVariant &extra,
                    std::shared_ptr<detail::PushCompletion> completion)
{
    const Resolution resolution = m_table.resolve(location, extra);
    if (!resolution.ok()) {
        // What cannot be shown is handled as for go: the fallback replaces the stack.
        detail::completePush(completion, {});
        const Resolution fallback = recover(resolution);
        if (fallback.ok())
            applyPages(fallback);
        return;
    }
    const RouteMatch &leaf = resolution.matches.back();
    auto entry = std::make_shared<detail::RouteEntry>();
    entry->id = m_nextId++;
    entry->pushed = true;
    entry->route = leaf.route;
    entry->state = leaf.state;
    entry->location = leaf.state.location;
    entry->transition = transitionFor(leaf.route);
    entry->completion = std::move(completion);
    // The builder runs before the entry joins the stack, so it still sees the previous page as the
    // current one.
    entry->widget = buildPage(leaf.route, leaf.state);
    m_entries.push_back(entry);
    detail::StackChange change;
    change.enterId = entry->id;
    commit(change);
}

void Router::doPushModal(ModalRoute route, std::shared_ptr<detail::PushCompletion> completion)
{
    if (m_entries.empty()) {
        qCWarning(lcRouter) << "⚠️ Navegação: rota modal sem página abaixo; ignorada";
        // The router has taken over the content, so a refused modal must be deleted here.
        delete route.content;
        detail::completePush(completion, {});
        return;
    }
    auto entry = std::make_shared<detail::RouteEntry>();
    entry->id = m_nextId++;
    entry->modal = true;
    entry->pushed = true;
    // A modal carries the state and location of the page below it, with only the name replaced, so
    // opening one does not change the reported location.
    entry->state = currentState();
    entry->state.name = route.name;
    entry->location = location();
    entry->widget = route.content ? route.content : new QWidget;
    entry->transition = route.transition ? route.transition : defaultModalTransition();
    // Cleared before the route moves into the entry, leaving entry->widget as the one reference to
    // the content.
    route.content = nullptr;
    entry->modalRoute = std::move(route);
    entry->completion = std::move(completion);
    m_entries.push_back(entry);
    detail::StackChange change;
    change.enterId = entry->id;
    commit(change);
}

// Pops without asking the scopes for permission; that check belongs to doMaybePop. The last entry
// always stays.
void Router::doPop(const QVariant &result)
{
    if (m_entries.size() <= 1) {
        qCWarning(lcRouter) << "⚠️ Navegação: nada para voltar (uma página só na pilha)";
        return;
    }
    // Holds the entry past pop_back, since its completion, id and widget are still needed below.
    const EntryPtr top = m_entries.back();
    // Scopes hear of the pop while their page is still on the stack. Any navigation they start is
    // queued until this pop is done.
    for (const QPointer<PopScope> &scope : scopesOf(top->widget)) {
        if (scope)
            Q_EMIT scope->popInvoked(true);
    }
    m_entries.pop_back();
    detail::completePush(top->completion, result);
    detail::StackChange change;
    change.removed.push_back({top->id, top->widget});
    change.exitId = top->id;
    commit(change);
}

// Changes the top page's entry, even under a modal, and leaves its pushed flag and completion
// alone. A location that fails to resolve changes nothing and does not go to the unmatched
// handler.
void Router::doReplaceLocation(const QString &location, const QVariant &extra)
{
    detail::RouteEntry *top = topPageEntry();
    if (!top)
        return;
    const Resolution resolution = m_table.resolve(location, extra);
    if (!resolution.ok() || resolution.matches.empty()) {
        qCWarning(lcRouter).noquote() << "⚠️ Navegação: endereço não substituído," << describe(resolution.error)
                           << loggablePath(resolution.location);
        return;
    }
    const RouteMatch &leaf = resolution.matches.back();
    detail::RouteEntry &entry = *top;
    entry.route = leaf.route;
    entry.state = leaf.state;
    entry.location = leaf.state.location;
    // The entry now stands for the new location (its key included, so a later go there
    // keeps the page), but its widget is never rebuilt: a route without an update hook
    // just keeps the page as it is.
    const QPointer<QWidget> page = entry.widget;
    const RouteState state = entry.state;
    if (leaf.route->update && page)
        leaf.route->update(page, state);
    // Tested again because the update hook may have deleted the page.
    if (page)
        Q_EMIT locationReplaced(page, state);
    // No entry came or went, but the current state did change.
    Q_EMIT stackChanged();
    reportLocation();
}

// Every live scope is asked, even after one has refused, and on a refusal each is told that the
// pop did not happen. A modal whose barrier is not dismissible refuses by itself.
bool Router::doMaybePop()
{
    if (m_entries.empty())
        return false;
    const EntryPtr top = m_entries.back();
    const auto scopes = scopesOf(top->widget);
    bool refused = top->modal && !top->modalRoute.barrierDismissible;
    for (const QPointer<PopScope> &scope : scopes) {
        if (scope && !scope->canPop())
            refused = true;
    }
    if (refused) {
        for (const QPointer<PopScope> &scope : scopes) {
            if (scope)
                Q_EMIT scope->popInvoked(false);
        }
        return false;
    }
    // Checked after the scopes, so a scope on the last page still hears of a refused attempt.
    if (m_entries.size() <= 1)
        return false;
    // Called directly because a navigation is already running: pop() would only queue, and true
    // would be returned before anything was popped.
    doPop({});
    return true;
}

// Resolves each page's location again from the bottom up and stops at the first that now leads
// elsewhere. If "/wallet" above "/home" starts to redirect to "/login", the whole stack becomes
// the pages of "/login". When no change is found, the stack is untouched.
void Router::doRefresh()
{
    const std::vector<EntryPtr> entries = m_entries;
    for (const EntryPtr &entry : entries) {
        if (entry->modal)
            continue;
        Resolution resolution = m_table.resolve(entry->location, entry->state.extra);
        if (resolution.ok() && resolution.location == entry->location)
            continue;
        if (!resolution.ok())
            resolution = recover(resolution);
        if (resolution.ok())
            applyPages(resolution);
        return;
    }
}

PageTransitionPtr Router::transitionFor(const Route *route) const
{
    return route && route->transition ? route->transition : m_defaultTransition;
}

QWidget *Router::buildPage(const Route *route, const RouteState &state)
{
    for (auto it = m_prebuilt.begin(); it != m_prebuilt.end(); ++it) {
        // A prebuilt page was made without extra, so it serves only a navigation that has none and
        // agrees in route, key and full location.
        if (it->route == route && it->pageKey == state.pageKey && it->location == state.location && it->widget
            && !state.extra.isValid()) {
            QWidget *made = it->widget;
            // Taken off the list so that dropPrebuilt in the following commit does not delete a
            // page now in use.
            m_prebuilt.erase(it);
            return made;
        }
    }
    QWidget *widget = route->builder ? route->builder(state) : nullptr;
    // An empty widget stands in when the builder returns null, so the entry has something to show.
    return widget ? widget : new QWidget;
}

void Router::prebuild(const QString &location)
{
    runOrQueue([this, location] { doPrebuild(location); });
}

// Pages deleted elsewhere in the meantime are not counted, as their pointers have turned null.
int Router::prebuiltPages() const
{
    return int(std::count_if(m_prebuilt.begin(), m_prebuilt.end(), [](const Prebuilt &p) { return !p.widget.isNull(); }));
}

// Builds the pages a go to this location would need, without touching the stack. Each call
// replaces the earlier set, and any commit discards what it did not use.
void Router::doPrebuild(const QString &location)
{
    dropPrebuilt();
    const Resolution resolution = m_table.resolve(location);
    if (!resolution.ok())
        return;
    for (size_t level = 0; level < resolution.matches.size(); ++level) {
        const RouteMatch &match = resolution.matches[level];
        if (!match.route->builder)
            continue;
        // A page the stack keeps for that key is kept by the go as well.
        const bool kept = std::any_of(m_entries.begin(), m_entries.end(), [&](const EntryPtr &e) {
            return !e->modal && e->state.pageKey == match.state.pageKey;
        });
        if (kept)
            continue;
        QWidget *widget = match.route->builder(match.state);
        if (!widget)
            continue;
        // Under the navigator, out of any stack slot: laid out and painted once at its size.
        if (m_navigator)
            m_navigator->warm(widget);
        m_prebuilt.push_back({match.route, match.state.pageKey, match.state.location, widget});
    }
}

void Router::dropPrebuilt()
{
    // Out of the navigator at once (nothing looking for a page finds one that is going), and
    // deleted on the next turn, as a page may be torn down from inside its own handlers.
    for (Prebuilt &p : m_prebuilt) {
        if (!p.widget)
            continue;
        p.widget->hide();
        p.widget->setParent(nullptr);
        p.widget->deleteLater();
    }
    m_prebuilt.clear();
}

// Rebuilds the stack from the matched levels and reuses entries by page key. Going from "/home"
// (id 1) and "/profile" (id 2) to "/home" alone keeps id 1, removes id 2 and marks it as leaving.
// Modals are never reused, so they are removed.
void Router::applyPages(const Resolution &resolution)
{
    const quint64 oldTop = m_entries.empty() ? 0 : m_entries.back()->id;
    // Runs parallel to the old stack and stops two levels with the same key from taking the same
    // entry.
    std::vector<bool> claimed(m_entries.size(), false);
    std::vector<EntryPtr> next;
    std::vector<std::pair<EntryPtr, const Route *>> updates;
    detail::StackChange change;
    bool topIsNew = false;

    for (size_t level = 0; level < resolution.matches.size(); ++level) {
        const RouteMatch &match = resolution.matches[level];
        if (!match.route->builder)
            continue;
        // Only the deepest page carries the query. For "/profile/ana/edit?tab=1" the parent's
        // location is "/profile/ana", so a new query alone does not rebuild the parent.
        const QString own = level + 1 == resolution.matches.size() ? match.state.location : match.state.matchedLocation;
        EntryPtr entry;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (!claimed[i] && !m_entries[i]->modal && m_entries[i]->state.pageKey == match.state.pageKey) {
                claimed[i] = true;
                entry = m_entries[i];
                break;
            }
        }
        // Overwritten for each level that has a page, so after the loop it speaks for the top one.
        topIsNew = !entry;
        if (entry) {
            // A kept page stops being a pushed page: whoever awaited it hears null.
            detail::completePush(entry->completion, {});
            entry->completion.reset();
            entry->pushed = false;
            // The extra is the same for all levels, so a new one also counts as a change for the
            // parents.
            const bool changed = entry->location != own || entry->state.extra != match.state.extra;
            entry->route = match.route;
            entry->location = own;
            entry->transition = transitionFor(match.route);
            entry->state = match.state;
            if (match.route->update) {
                // Update hooks wait until the new stack is committed, so they run with the router
                // already at the new location.
                updates.emplace_back(entry, match.route);
            } else if (changed || !entry->widget) {
                // Records the old widget before it is overwritten; commit needs it for disposal.
                change.replaced.push_back({entry->id, entry->widget});
                entry->widget = buildPage(match.route, match.state);
            }
        } else {
            entry = std::make_shared<detail::RouteEntry>();
            entry->id = m_nextId++;
            entry->route = match.route;
            entry->state = match.state;
            entry->location = own;
            entry->transition = transitionFor(match.route);
            entry->widget = buildPage(match.route, match.state);
        }
        next.push_back(std::move(entry));
    }

    if (next.empty())
        return;
    bool oldTopRemoved = false;
    // Must run before m_entries is replaced, because claimed is indexed by the old stack.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (claimed[i])
            continue;
        detail::completePush(m_entries[i]->completion, {});
        change.removed.push_back({m_entries[i]->id, m_entries[i]->widget});
        oldTopRemoved = oldTopRemoved || m_entries[i]->id == oldTop;
    }
    const quint64 newTop = next.back()->id;
    m_entries = std::move(next);
    // With the same top entry no page enters or leaves visibly. A new top enters; a kept page that
    // comes to the top shows the old one leaving, but only if that one was really removed.
    if (newTop != oldTop) {
        if (topIsNew)
            change.enterId = newTop;
        else if (oldTopRemoved)
            change.exitId = oldTop;
    }
    commit(change);
    for (const auto &[entry, route] : updates) {
        if (entry->widget)
            route->update(entry->widget, entry->state);
    }
    // Sent again because commit signalled before the hooks had changed their pages.
    if (!updates.empty())
        Q_EMIT stackChanged();
}

// Expects m_entries to be in its final form already. With a navigator, the widgets that go are
// handed over in the change; without one, the router deletes them itself on a later turn of the
// event loop.
void Router::commit(const detail::StackChange &change)
{
    // The navigation has taken what it could use of the prebuilt pages.
    dropPrebuilt();
    if (m_navigator) {
        m_navigator->apply(change);
    } else {
        for (const auto &gone : change.removed) {
            if (gone.widget)
                gone.widget->deleteLater();
        }
        for (const auto &old : change.replaced) {
            if (old.widget)
                old.widget->deleteLater();
        }
    }
    Q_EMIT stackChanged();
    reportLocation();
}

// Signals only a real change, so a modal, or a push while locations do not follow pushes, normally
// stays silent.
void Router::reportLocation()
{
    const QString now = location();
    if (now == m_reportedLocation)
        return;
    m_reportedLocation = now;
    Q_EMIT locationChanged(now);
}

// A router serves one navigator at a time, so an earlier one is told to let go first. The empty
// change then has the new one take up the current stack with no page marked as entering or
// leaving.
void Router::attachNavigator(Navigator *navigator)
{
    if (m_navigator && m_navigator != navigator)
        m_navigator->routerGone();
    m_navigator = navigator;
    m_navigator->apply({});
}

void Router::detachNavigator(Navigator *navigator)
{
    // A navigator that has already been replaced may detach late; the test keeps it from cutting
    // off its successor.
    if (m_navigator == navigator)
        m_navigator = nullptr;
}

} // namespace kelvra

#include "moc_router.cpp"
