#include "core/router/safe_back_guard.h"

#include "platform/router/pop_scope.h"
#include "platform/router/router.h"

#include <QPointer>
#include <QTimer>

namespace kelvra {

SafeBackGuard::SafeBackGuard(QWidget *child, QString fallbackLocation, QWidget *parent)
    : SingleChildHost(parent), m_fallback(std::move(fallbackLocation)), m_scope(new PopScope(this))
{
    setChild(child);
    // Asked at each back request, so a push onto this page is seen without a rebuild.
    m_scope->setCanPop([this] {
        const Router *router = Router::of(this);
        return router && router->canPop();
    });
    connect(m_scope, &PopScope::popInvoked, this, [this](bool didPop) {
        if (didPop)
            return;
        // A scope of the page itself held the request (a leave question of its own): the
        // page answers it, and the fallback must not take the student away meanwhile.
        for (const PopScope *scope : findChildren<PopScope *>()) {
            if (scope != m_scope && !scope->canPop())
                return;
        }
        // After the back callback: navigation never changes during it. A guard gone by
        // then, or one whose page left the stack, does nothing.
        QTimer::singleShot(0, this, [guard = QPointer<SafeBackGuard>(this)] {
            if (!guard)
                return;
            if (Router *router = Router::of(guard))
                router->go(guard->m_fallback);
        });
    });
}

} // namespace kelvra

#include "moc_safe_back_guard.cpp"
