#pragma once
// The path router: a route table with redirects, a stack of pages and modal routes
// built from it, and the navigation verbs. A Navigator widget shows the stack; the
// router works without one too (pages are then built but not shown).

#include "platform/router/modal_route.h"
#include "platform/router/page_transition.h"
#include "platform/router/refresh_listenable.h"
#include "platform/router/route.h"
#include "platform/router/route_table.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kelvra {

class Navigator;
namespace detail {
struct PushCompletion;
struct RouteEntry;
struct StackChange;
} // namespace detail

// Where to go instead of a location no route can show (no match, too many redirects,
// a redirect loop); the empty text keeps the stack as it is.
using UnmatchedHandler = std::function<QString(const RouteState &failed)>;

struct RouterConfig {
    std::vector<Route> routes = {};
    RedirectFn redirect = {};
    UnmatchedHandler onUnmatched = {};
    // Not owned; each of its notifications re-runs the redirects (see refresh()).
    RefreshListenable *refresh = nullptr;
    // Navigated to on construction; empty: start with no page.
    QString initialLocation = QStringLiteral("/");
    // For routes without their own; null: a short fade.
    PageTransitionPtr defaultTransition = {};
};

class Router : public QObject {
    Q_OBJECT
public:
    explicit Router(RouterConfig config, QObject *parent = nullptr);
    ~Router() override;

    [[nodiscard]] const RouteTable &table() const { return m_table; }
    [[nodiscard]] Resolution resolve(const QString &location, const QVariant &extra = {}) const
    {
        return m_table.resolve(location, extra);
    }

    // Replaces the stack with the page of every matched level that has one (a nested
    // location gets its parents below it). Pages whose key is unchanged are kept;
    // everything else on the stack, pushed pages and modal routes included, is removed
    // and its push completes with a null result.
    void go(const QString &location, const QVariant &extra = {});

    // Opens the deepest matched page of location on top. Completes with the value given
    // to pop() when that page is popped, or a null QVariant when it leaves another way
    // (go, a redirect on refresh, the router's end) or when location cannot be shown.
    QCoro::Task<QVariant> push(const QString &location, const QVariant &extra = {});
    QCoro::Task<QVariant> pushModal(ModalRoute route);

    // Gives the top page (modal routes aside) a new location without a new stack entry:
    // its widget stays, with all its state, and hears the new route state through the
    // matched route's update hook and locationReplaced; a push that opened it still
    // completes with the result of its pop. A location that cannot be shown changes
    // nothing.
    void replaceLocation(const QString &location, const QVariant &extra = {});

    // Builds now the pages a go to location would build, so that the go finds them made,
    // sized to the navigator, laid out and painted once: a page that takes long to build
    // (the first one after the splash) is made while something else is still on screen,
    // and the go's transition starts at once. The pages wait, hidden and without a router
    // (Router::of is null), for the next go or push; one that resolves elsewhere, or
    // another prebuild, lets them go.
    void prebuild(const QString &location);
    [[nodiscard]] int prebuiltPages() const;

    // Pops the top entry with result, whatever its pop scopes say. On the last page it
    // does nothing.
    void pop(const QVariant &result = {});
    // A back request: refused when a pop scope of the top entry refuses or the top is a
    // modal route that is not dismissible; otherwise pops when there is something below.
    // Returns whether it popped (false too when it had to wait for a navigation in
    // progress, after which it runs).
    bool maybePop();
    [[nodiscard]] bool canPop() const;

    // Re-runs the redirects for every page on the stack, bottom first; the first one
    // that would now go elsewhere sends the router there (as go()). A stack that still
    // resolves to itself is left untouched.
    void refresh();

    // The location reported for the stack: the base location of the last go (or the
    // page below a popped nested level), or with locationFollowsPushes() the location of
    // the top pushed page. Modal routes never change it.
    [[nodiscard]] QString location() const;
    // The state of the top page (not of a modal route).
    [[nodiscard]] RouteState currentState() const;
    [[nodiscard]] int depth() const { return int(m_entries.size()); }
    // The top entry's widget (a page or a modal route's content), and the top page's.
    [[nodiscard]] QWidget *topWidget() const;
    [[nodiscard]] QWidget *currentPage() const;

    // Process-wide option, read on every report: pushed pages update the location.
    static void setLocationFollowsPushes(bool follows);
    [[nodiscard]] static bool locationFollowsPushes();

    // The router of the navigator that shows widget; null while a page is still being
    // built (it is not on the navigator yet) and once it has left the stack, so a page
    // that has gone can no longer navigate.
    [[nodiscard]] static Router *of(const QWidget *widget);

Q_SIGNALS:
    void locationChanged(const QString &location);
    // After every change of the stack (including pages kept with a new state).
    void stackChanged();
    // A page kept by replaceLocation, with the state of its new location.
    void locationReplaced(QWidget *page, const RouteState &state);

private:
    friend class Navigator;
    using EntryPtr = std::shared_ptr<detail::RouteEntry>;

    void runOrQueue(std::function<void()> op);
    void doGo(const QString &location, const QVariant &extra);
    void doPush(const QString &location, const QVariant &extra, std::shared_ptr<detail::PushCompletion> completion);
    void doPushModal(ModalRoute route, std::shared_ptr<detail::PushCompletion> completion);
    void doPop(const QVariant &result);
    void doReplaceLocation(const QString &location, const QVariant &extra);
    bool doMaybePop();
    void doRefresh();
    void doPrebuild(const QString &location);
    // The prebuilt pages not taken by the last navigation go.
    void dropPrebuilt();

    // A failed resolution handed to the unmatched handler; ok() when its answer resolves.
    Resolution recover(const Resolution &failed);
    void applyPages(const Resolution &resolution);
    QWidget *buildPage(const Route *route, const RouteState &state);
    PageTransitionPtr transitionFor(const Route *route) const;
    void commit(const detail::StackChange &change);
    void reportLocation();

    void attachNavigator(Navigator *navigator);
    void detachNavigator(Navigator *navigator);
    [[nodiscard]] const std::vector<EntryPtr> &entries() const { return m_entries; }
    // The topmost entry that is not a modal route, or null.
    [[nodiscard]] detail::RouteEntry *topPageEntry() const;

    static QCoro::Task<QVariant> awaitCompletion(std::shared_ptr<detail::PushCompletion> completion);

    RouteTable m_table;
    UnmatchedHandler m_onUnmatched;
    PageTransitionPtr m_defaultTransition;
    std::vector<EntryPtr> m_entries;
    quint64 m_nextId = 1;
    int m_busy = 0;
    std::deque<std::function<void()>> m_pending;
    QPointer<Navigator> m_navigator;
    QString m_reportedLocation;
    struct Prebuilt {
        const Route *route = nullptr;
        QString pageKey;
        QString location;
        QPointer<QWidget> widget;
    };
    std::vector<Prebuilt> m_prebuilt;
};

} // namespace kelvra
