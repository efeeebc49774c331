/*
 * Drives the router through a fixed list of moves by timer. The constructor fills the list,
 * start() waits one dwell, and step() makes one move and re-arms itself until the list is used up.
 * It then reports, goes to /hoje, reports again after the settling time and deletes the session.
 * With 18 moves at 2500 ms, the first report comes about 47.5 s after start().
 */
#include "shell/navigation_session.h"

#include "core/router/app_router.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace kelvra {

namespace {
// Awaits the push and drops its QVariant, giving fireAndForget() a task without a result; step()
// does not wait for it.
QCoro::Task<> sessionPush(QCoro::Task<QVariant> push)
{
    (void)co_await std::move(push);
}

void report(const char *label)
{
    QElapsedTimer now;
    now.start();
    const qint64 started = qApp->property("kelvraStartedAtMs").toLongLong();
    std::printf("%s %lld\n", label, static_cast<long long>(started > 0 ? now.msecsSinceReference() - started : -1));
    std::fflush(stdout);
}
} // namespace

bool NavigationSession::requested()
{
    return qEnvironmentVariableIntValue("KELVRA_BENCH_SESSION") == 1
        && qEnvironmentVariableIntValue("KELVRA_REPORT_FIRST_FRAME") == 2;
}

void NavigationSession::start()
{
    auto *session = new NavigationSession;
    QTimer::singleShot(kDwellMs, session, [session] { session->step(); });
}

NavigationSession::NavigationSession() : QObject(qApp)
{
    for (const char *tab : {"/praticar", "/liga", "/eu", "/hoje"})
        m_moves.append(Move{Move::go, QString::fromLatin1(tab)});
    // The loop above ends on /hoje, so the practice tab is opened again for the cards to lie on.
    m_moves.append(Move{Move::go, QStringLiteral("/praticar")});
    // The practice tab's six cards, each opened on top of it and closed again.
    for (const char *card : {"/questions", "/enem", "/simulations", "/ciclo-de-estudos", "/timer", "/ai-chat"}) {
        m_moves.append(Move{Move::push, QString::fromLatin1(card)});
        m_moves.append(Move{Move::pop, QString()});
    }
    // Has no matching pop, so this page is still open when step() prints the first report.
    m_moves.append(Move{Move::push, QStringLiteral("/ciclo-de-estudos/dashboard")});
}

void NavigationSession::step()
{
    // Without a router the session ends early and prints nothing more.
    if (!appRouterExists()) {
        deleteLater();
        return;
    }
    Router &router = appRouter();
    if (m_next == m_moves.size()) {
        report("session-done-ms");
        router.go(QStringLiteral("/hoje"));
        QTimer::singleShot(kHomeSettleMs, this, [this] {
            report("home-again-ms");
            deleteLater();
        });
        return;
    }
    const Move move = m_moves.at(m_next++);
    switch (move.kind) {
    case Move::go:
        router.go(move.location);
        break;
    case Move::push:
        fireAndForget(sessionPush(router.push(move.location)), "bench session push");
        break;
    case Move::pop:
        router.pop();
        break;
    }
    QTimer::singleShot(kDwellMs, this, [this] { step(); });
}

} // namespace kelvra
