#include "features/screens/timer/widgets/running_timer_pill_host.h"

#include "core/router/app_router.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

namespace kelvra {

RunningTimerPillHost::RunningTimerPillHost(QWidget *child, QWidget *parent, TimerSource *timers) : SingleChildHost(parent)
{
    setObjectName(QStringLiteral("RunningTimerPillHost"));
    setChild(child);
    m_pill = new TimerRunningPill(timers, this);
    m_pill->setObjectName(QStringLiteral("appTimerPill"));
    m_pill->setFloating(true);
    connect(&TimerBeacon::instance(), &TimerBeacon::changed, this, &RunningTimerPillHost::reevaluate);
    reevaluate();
}

bool RunningTimerPillHost::wantedAt(const QString &location)
{
    const QString path = location.section(QLatin1Char('?'), 0, 0);
    return !(path == QLatin1String("/timer") || path.startsWith(QLatin1String("/timer/")));
}

void RunningTimerPillHost::reevaluate()
{
    // The router may be made after the root (and again between tests): follow the current one.
    if (appRouterExists() && m_router != &appRouter()) {
        m_router = &appRouter();
        connect(m_router, &Router::locationChanged, this, &RunningTimerPillHost::reevaluate);
        connect(m_router, &Router::stackChanged, this, &RunningTimerPillHost::reevaluate);
    }
    const QString location = appRouterExists() ? appRouter().location() : QString();
    m_pill->setSuppressed(!wantedAt(location));
    place();
}

void RunningTimerPillHost::place()
{
    const QSize hint = m_pill->sizeHint();
    const int w = std::min(hint.width(), width() - 2 * ui::space::EdgeInset);
    // Centred over the bottom bar of a narrow window; in the corner of a wide one, away
    // from the navigation rail and from the middle of the page.
    const bool narrow = width() < kBottomBarBelow;
    const int bottom = ui::space::GapLarge + (narrow ? kBottomBarClearance : 0);
    const int x = narrow ? (width() - w) / 2 : width() - w - ui::space::PaddingPanel;
    m_pill->setGeometry(std::max(0, x), height() - bottom - hint.height(), std::max(0, w), hint.height());
    m_pill->raise();
}

void RunningTimerPillHost::resizeEvent(QResizeEvent *event)
{
    SingleChildHost::resizeEvent(event);
    place();
}

} // namespace kelvra

#include "moc_running_timer_pill_host.cpp"
