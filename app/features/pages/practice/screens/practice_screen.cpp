/*
 * Keeps one layout on screen in step with the controller's snapshot and turns presses inside it
 * into navigation. The constructor takes over the controller, fills the shared actions and builds
 * the first layout, in that order, because a layout is handed the actions when it is made. Later
 * the controller's signal leads to rebuild, which patches the live layout where it can and
 * replaces it otherwise, while a resize across the width limit forces a replacement. Presses
 * travel back through the actions to the router or the palette.
 */
#include "features/pages/practice/screens/practice_screen.h"

#include "core/router/home_routes.h"
#include "core/widgets/command_palette.h"
#include "features/pages/practice/practice_controller.h"
#include "features/pages/practice/screens/practice_layouts.h"
#include "features/pages/practice/widgets/practice_tool_card.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QDynamicPropertyChangeEvent>
#include <QPainter>
#include <QScrollBar>

namespace kelvra {

namespace {
constexpr char kCalendarLocation[] = "/calendario-olimpico";
constexpr char kOlympiadsLocation[] = "/olimpiadas";
} // namespace

PracticeScreen::PracticeScreen(QWidget *parent) : PracticeScreen(new PracticeController, parent)
{
}

PracticeScreen::PracticeScreen(PracticeController *controller, QWidget *parent) : QWidget(parent), m_ctrl(controller)
{
    setObjectName(QStringLiteral("PracticeScreen"));
    setAccessibleName(QStringLiteral("Praticar"));
    // The screen becomes the QObject parent, so the controller is deleted with it, after the
    // destructor below has called dispose.
    m_ctrl->setParent(this);
    buildActions();
    connect(m_ctrl, &PracticeController::changed, this, &PracticeScreen::onChanged);
    rebuild(true);
}

PracticeScreen::~PracticeScreen()
{
    // The layout goes first, while the members of the screen still exist; left to QWidget's own
    // child cleanup it would outlive them.
    delete m_view;
    if (m_ctrl)
        m_ctrl->dispose();
}

PracticeController *PracticeScreen::controller() const
{
    return m_ctrl;
}

PracticeLayout *PracticeScreen::layoutView() const
{
    return m_view;
}

void PracticeScreen::buildActions()
{
    // The closures hold a guarded pointer instead of a bare this, because copies of them are
    // handed to widgets; each one tests it before use and does nothing once the screen is gone.
    QPointer<PracticeScreen> self(this);
    m_actions.openRoute = [self](const QString &route) {
        if (self)
            fireAndForget(self->openRoute(route), "practice route");
    };
    m_actions.search = [self] {
        if (self)
            fireAndForget(CommandPalette::show(self), "practice palette");
    };
    m_actions.openEvent = [self](const TodayEvent &event) {
        if (!self)
            return;
        // An event with the slug "abc" opens /olimpiadas/abc; one without a slug falls back to the
        // calendar.
        pushFrom(self, event.olympiadSlug ? QStringLiteral("/olimpiadas/") + *event.olympiadSlug
                                          : QString::fromLatin1(kCalendarLocation));
    };
    m_actions.openCalendar = [self] {
        if (self)
            pushFrom(self, QString::fromLatin1(kCalendarLocation));
    };
    m_actions.openOlympiads = [self] {
        if (self)
            pushFrom(self, QString::fromLatin1(kOlympiadsLocation));
    };
}

// Takes the route by value: the coroutine frame needs its own copy, since the caller's string may
// be gone by the time the push resumes.
QCoro::Task<> PracticeScreen::openRoute(QString route)
{
    Router *router = Router::of(this);
    if (!router)
        co_return;
    // The screen can be destroyed while the push is awaited, so this guard is made before
    // suspending and members are reached through it afterwards.
    QPointer<PracticeScreen> self(this);
    (void)co_await router->push(route);
    if (self && self->m_ctrl)
        co_await self->m_ctrl->onReturnedFrom(route);
}

void PracticeScreen::onChanged()
{
    rebuild(false);
}

void PracticeScreen::rebuild(bool force)
{
    if (!m_ctrl)
        return;
    const bool desktop = width() >= kDesktopWidth;
    PracticeSnapshot snapshot = m_ctrl->snapshot();
    // Patching in place needs the same width class and a remembered snapshot. If the tools are
    // patched and the events then refuse, control falls through to a full build from the same
    // snapshot, so a half-applied change is not kept.
    if (!force && m_view && desktop == m_desktop && m_shown) {
        if (*m_shown == snapshot)
            return;
        // A notification with new statistic lines, seals or events changes those in place;
        // a tool or a section that comes or goes builds the layout again.
        if (m_shown->quickStarts == snapshot.quickStarts && m_shown->aiAllowed == snapshot.aiAllowed && m_view->toolGrid()
            && (m_shown->tools == snapshot.tools || m_view->toolGrid()->setTools(snapshot.tools))
            && (m_shown->events == snapshot.events || m_view->setEvents(snapshot.events, m_actions))) {
            m_shown = std::move(snapshot);
            return;
        }
    }
    // Read before the old view is deleted, so that the new one can be given the same offset.
    const int scrolled = m_view ? m_view->verticalScrollBar()->value() : 0;
    // True for the first build alone, as the counter rises at the end of each full build; in-place
    // updates leave it untouched.
    const bool entrance = m_builds == 0;
    PracticeLayout *next = desktop ? static_cast<PracticeLayout *>(new PracticeDesktopScreen(snapshot, m_actions, entrance, this))
                                   : static_cast<PracticeLayout *>(new PracticeMobileScreen(snapshot, m_actions, entrance, this));
    next->setGeometry(rect());
    next->verticalScrollBar()->setValue(scrolled);
    next->show();
    delete m_view;
    m_view = next;
    m_desktop = desktop;
    m_shown = std::move(snapshot);
    ++m_builds;
}

void PracticeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Going from 979 to 980 wide makes the test true against a stored false and swaps the layout;
    // from 980 to 1200 both sides are true and the view is merely stretched below.
    if ((width() >= kDesktopWidth) != m_desktop)
        rebuild(true);
    if (m_view)
        m_view->setGeometry(rect());
}

void PracticeScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

bool PracticeScreen::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        auto *change = static_cast<QDynamicPropertyChangeEvent *>(event);
        if (change->propertyName() == kTabActiveProperty)
            setCurrentTab(property(kTabActiveProperty).toBool());
    }
    return QWidget::event(event);
}

void PracticeScreen::setCurrentTab(bool current)
{
    // Only a known false followed by true counts. The first call finds no stored value, so true,
    // true, false, true revalidates once, at the last step.
    const bool rising = m_current.has_value() && !*m_current && current;
    m_current = current;
    if (rising && m_ctrl)
        fireAndForget(m_ctrl->revalidate(), "practice revalidate");
}

} // namespace kelvra

#include "moc_practice_screen.cpp"
