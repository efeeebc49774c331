#pragma once
// The application-wide values that live with the router: each is created on its first
// read and kept for the whole run.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kelvra {

// The root navigator's key: whoever needs the root navigator (notification actions,
// the level-up overlay) reaches it through here once the router has mounted it.
class NavigatorKey : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] QWidget *currentWidget() const { return m_navigator; }
    void attach(QWidget *navigator);

Q_SIGNALS:
    void attached();

private:
    QPointer<QWidget> m_navigator;
};

[[nodiscard]] NavigatorKey &navigatorKey();
[[nodiscard]] bool navigatorKeyExists();

class AuthGuardProvider;
class Router;
struct RedirectInputs;

// The session guard, created (and started) on first use.
[[nodiscard]] AuthGuardProvider &authGuardProvider();
[[nodiscard]] bool authGuardProviderExists();
// The router, created on first use with the route table, the global redirect, the
// handler for unmatched locations and the refresh sources; first location "/".
[[nodiscard]] Router &appRouter();
[[nodiscard]] bool appRouterExists();
// What the global redirect reads, taken now from the guard and the service gates.
[[nodiscard]] RedirectInputs currentRedirectInputs();
// Where an unmatched location goes.
[[nodiscard]] QString unmatchedLocation();
// Drops the router and the guard (tests, between cases).
void resetAppRouterForTests();

} // namespace kelvra
