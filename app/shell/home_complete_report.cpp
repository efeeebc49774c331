/*
 * Measures start-up by watching paint events through an event filter on the application object.
 * Paints in the view's window feed a running longest gap and are tested by homeAtRest(). The first
 * that passes queues a report for a later turn of the event loop, which prints both figures, may
 * start the navigation session, then removes and deletes the filter.
 */
#include "shell/home_complete_report.h"

#include "core/router/app_router.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/today/widgets/today_state_views.h"
#include "shell/navigation_session.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace kelvra {

void HomeCompleteReport::installIfAsked(QWidget *view)
{
    if (!view || qEnvironmentVariableIntValue("KELVRA_REPORT_FIRST_FRAME") != 2)
        return;
    qApp->installEventFilter(new HomeCompleteReport(view));
}

HomeCompleteReport::HomeCompleteReport(QWidget *view) : QObject(qApp), m_view(view) {}

bool HomeCompleteReport::homeAtRest() const
{
    if (!appRouterExists())
        return false;
    auto *home = qobject_cast<MainNavigationScreen *>(appRouter().currentPage());
    if (!home || !home->isVisible())
        return false;
    // Navigators can be nested, so the walk goes up through all parents: a transition in an outer
    // one also means home is still moving.
    for (QWidget *w = home->parentWidget(); w; w = w->parentWidget()) {
        if (const auto *navigator = qobject_cast<Navigator *>(w); navigator && navigator->isTransitioning())
            return false;
    }
    for (const TodayPanelSkeleton *skeleton : home->findChildren<TodayPanelSkeleton *>())
        if (skeleton->isVisible())
            return false;
    return true;
}

bool HomeCompleteReport::eventFilter(QObject *watched, QEvent *event)
{
    if (m_reported || event->type() != QEvent::Paint || !m_view || !watched->isWidgetType()
        || static_cast<QWidget *>(watched)->window() != m_view->window())
        return false;
    // The longest wait between two frames once the splash is up: a page built in one go
    // holds a frame back for as long as it takes.
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 now = m_clock.elapsed();
    // A gap counts by when it ends: paints at 480 and 700 ms give 220, as 700 is past kGapsFromMs,
    // while a gap from 0 to 300 ms is left out.
    if (now - m_lastFrameMs > m_longestGapMs && now > kGapsFromMs)
        m_longestGapMs = now - m_lastFrameMs;
    m_lastFrameMs = now;
    if (!homeAtRest())
        return false;
    // Set before the timer is queued, so paints arriving before it fires cannot queue a second
    // report.
    m_reported = true;
    // The paint event comes at the start of the frame: the report follows the whole frame.
    QTimer::singleShot(0, this, [this] {
        QElapsedTimer now;
        now.start();
        // A missing property reads as 0 and prints -1; otherwise the host's value must count from
        // the same reference as QElapsedTimer.
        const qint64 started = qApp->property("kelvraStartedAtMs").toLongLong();
        std::printf("home-complete-ms %lld\n", static_cast<long long>(started > 0 ? now.msecsSinceReference() - started : -1));
        std::printf("longest-frame-gap-ms %lld\n", static_cast<long long>(m_longestGapMs));
        std::fflush(stdout);
        if (NavigationSession::requested())
            NavigationSession::start();
        qApp->removeEventFilter(this);
        deleteLater();
    });
    return false;
}

} // namespace kelvra
