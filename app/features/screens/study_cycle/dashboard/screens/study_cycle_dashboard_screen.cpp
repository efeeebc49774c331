/*
 * Shows one study cycle dashboard page and keeps it in step with its controller. Each change
 * signal is checked against two small value snapshots, one of what the app bar shows and one of
 * what the body shows, and a part is built again only when its snapshot differs. Resizes are
 * checked against the same snapshots, so crossing a width limit swaps the layout. Taps go back to
 * the controller as fire-and-forget tasks, and the page follows its next change signal. The export
 * runs as a coroutine that may outlive the page.
 */
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_error_state.h"
#include "core/widgets/dashboard/dash_skeleton.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_desktop_view.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_mobile_view.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_export_flow.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_empty_state.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_range_bar.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace kelvra {

// What the body shows; it is built again only when this changes.
struct StudyCycleDashboardScreen::Shown {
    bool wide = false;
    int state = 0; // 0 skeleton, 1 empty without a cycle, 2 error, 3 empty with a cycle, 4 dashboard
    // Set only in state 4; an empty dashboard is told apart by its state alone.
    std::optional<StudyCycleDashboard> dashboard;
    DashboardRange range = kDefaultDashboardRange;
    std::optional<QString> group;
    bool stale = false;
    std::optional<QString> error;
    bool operator==(const Shown &) const = default;
};

struct StudyCycleDashboardScreen::BarShown {
    bool featureBar = false;
    bool hasDashboard = false;
    DashboardRange range = kDefaultDashboardRange;
    bool hasGroup = false;
    bool exporting = false;
    bool operator==(const BarShown &) const = default;
};

StudyCycleDashboardScreen::StudyCycleDashboardScreen(DashboardRange range, std::optional<QString> groupId, QWidget *parent)
    : QWidget(parent), m_controller(new StudyCycleDashboardController(std::move(groupId), range, this))
{
    setObjectName(QStringLiteral("StudyCycleDashboardScreen"));
    setAccessibleName(kTitle);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Connected before bootstrap, so no change it signals is missed; the first bar and body stand
    // by then.
    connect(m_controller, &StudyCycleDashboardController::changed, this, &StudyCycleDashboardScreen::onChanged);
    rebuildAppBar();
    rebuildBody();
    m_controller->bootstrap();
}

StudyCycleDashboardScreen::~StudyCycleDashboardScreen()
{
    if (m_controller)
        m_controller->dispose();
    delete m_body.data(); // the views go before the controller they read
}

// Reduces the controller to one body state. Without a dashboard, loading wins over an error, so a
// load under way hides an earlier message. With an empty one, a target, a planned block or a group
// shows that a cycle exists: no target and no blocks but one group gives 3, none of the three
// gives 1.
StudyCycleDashboardScreen::Shown StudyCycleDashboardScreen::shown() const
{
    Shown s;
    s.wide = wide();
    const StudyCycleDashboardController &c = *m_controller;
    s.range = c.range();
    s.group = c.groupId();
    s.stale = c.stale();
    if (!c.dashboard()) {
        if (c.loading())
            s.state = 0;
        else
            s.state = c.error() ? 2 : 1;
        s.error = c.error();
        return s;
    }
    const StudyCycleDashboard &d = *c.dashboard();
    if (d.isEmpty()) {
        const bool hasCycle = d.summary.totals.targetSeconds >= 1 || d.summary.totals.blocksPlanned >= 1 || !d.groups.empty();
        s.state = hasCycle ? 3 : 1;
        return s;
    }
    s.state = 4;
    s.dashboard = d;
    return s;
}

StudyCycleDashboardScreen::BarShown StudyCycleDashboardScreen::barShown() const
{
    BarShown b;
    b.featureBar = width() >= kFeatureBarWidth;
    b.hasDashboard = m_controller && m_controller->dashboard().has_value();
    b.range = m_controller ? m_controller->range() : kDefaultDashboardRange;
    b.hasGroup = m_controller && m_controller->groupId().has_value();
    b.exporting = m_exporting;
    return b;
}

void StudyCycleDashboardScreen::onChanged()
{
    // Two separate checks: raising m_exporting, for example, rebuilds the bar and leaves the
    // charts below alone.
    if (!m_barShown || !(*m_barShown == barShown()))
        rebuildAppBar();
    if (!m_shown || !(*m_shown == shown()))
        rebuildBody();
}

// Replaces the whole bar from a new BarShown, stored first so that later comparisons are made
// against what this bar shows. The callbacks hold guarded pointers and do nothing once the page or
// the controller is gone.
void StudyCycleDashboardScreen::rebuildAppBar()
{
    m_barShown = std::make_unique<BarShown>(barShown());
    const BarShown &b = *m_barShown;
    QPointer<StudyCycleDashboardScreen> self(this);
    QPointer<StudyCycleDashboardController> c = m_controller;
    auto refresh = [c] {
        if (c)
            fireAndForget(c->refresh(true, false), "cycle dashboard refresh");
    };
    auto allGroups = [c] {
        if (c)
            fireAndForget(c->setGroup(std::nullopt), "cycle dashboard all groups");
    };
    auto exportTap = [self] {
        if (self)
            self->onExportTap();
    };

    CustomAppBarOptions o;
    o.title = kTitle;
    o.showBack = true;
    o.showAiButton = false;
    o.bottomBorder = true;
    o.featureIcon = cycledashglyph::Feature;
    if (b.hasGroup)
        o.desktopActions << DesktopAppBarAction{cycledashglyph::Groups, QStringLiteral("Todos os grupos"), allGroups};
    o.desktopActions << DesktopAppBarAction{cycledashglyph::Download, QStringLiteral("Exportar"),
                                            b.hasDashboard ? std::function<void()>(exportTap) : std::function<void()>(), false,
                                            b.exporting}
                     << DesktopAppBarAction{cycledashglyph::Refresh, QStringLiteral("Atualizar"), refresh};
    if (b.hasDashboard && b.featureBar)
        o.desktopTrailing = new DashRangeBar(b.range, [c](DashboardRange range) {
            if (c)
                fireAndForget(c->setRange(range), "cycle dashboard range");
        }, true);
    if (b.hasGroup) {
        auto *all = new AppBarIconButton(cycledashglyph::Groups, QStringLiteral("Ver todos os grupos"));
        all->setCursor(Qt::PointingHandCursor);
        all->onPressed = allGroups;
        o.actions << all;
    }
    auto *exportButton = new AppBarIconButton(cycledashglyph::Download, QStringLiteral("Exportar"));
    exportButton->setEnabled(b.hasDashboard && !b.exporting);
    exportButton->setCursor(Qt::PointingHandCursor);
    exportButton->onPressed = exportTap;
    auto *refreshButton = new AppBarIconButton(cycledashglyph::Refresh, QStringLiteral("Atualizar"));
    refreshButton->setCursor(Qt::PointingHandCursor);
    refreshButton->onPressed = refresh;
    o.actions << exportButton << refreshButton;

    auto *bar = new CustomAppBar(std::move(o));
    auto *col = static_cast<QVBoxLayout *>(layout());
    if (m_appBar) {
        // replaceWidget hands back the old layout item, which the caller must delete. The old bar
        // itself is deleted later, because the rebuild can start inside a tap on one of its own
        // buttons, as when runExport raises its flag.
        delete col->replaceWidget(m_appBar, bar);
        m_appBar->hide();
        m_appBar->deleteLater();
    } else {
        col->insertWidget(0, bar);
    }
    m_appBar = bar;
}

void StudyCycleDashboardScreen::rebuildBody()
{
    if (!m_controller)
        return;
    auto *col = static_cast<QVBoxLayout *>(layout());
    if (m_body) {
        // Hidden at once so that the layout gives it no room beside the new body, but deleted
        // later, as a tap inside the old body may be what led here.
        m_body->hide();
        m_body->deleteLater();
    }
    m_shown = std::make_unique<Shown>(shown());
    QPointer<StudyCycleDashboardScreen> self(this);
    StudyCycleDashboardController *c = m_controller;
    QWidget *body = nullptr;
    switch (m_shown->state) {
    case 0:
        body = new DashSkeleton(wide());
        break;
    case 1:
        body = new DashEmptyState(false);
        break;
    case 2:
        body = new DashErrorState(*c->error(), [self] {
            if (self && self->m_controller)
                fireAndForget(self->m_controller->refresh(true, false), "cycle dashboard retry");
        });
        break;
    case 3:
        body = new DashEmptyState(true);
        break;
    default: {
        CycleDashActions actions;
        actions.toggleGroup = [self](const QString &id) {
            if (self)
                self->toggleGroup(id);
        };
        actions.openCycle = [self] {
            if (self)
                if (Router *router = Router::of(self))
                    router->go(QStringLiteral("/ciclo-de-estudos"));
        };
        // Only the first dashboard this page shows gets true; a rebuild after a filter, a resize
        // or new data passes false, so the hero doesn't play its entrance again.
        const bool first = !m_heroShown;
        m_heroShown = true;
        if (wide())
            body = new DashboardDesktopView(c, *c->dashboard(), actions, first);
        else
            body = new MobileWidthGuard(new DashboardMobileView(c, *c->dashboard(), actions, first));
    }
    }
    if (body->objectName().isEmpty())
        body->setObjectName(QStringLiteral("cycleDashBody"));
    col->addWidget(body, 1);
    // In the constructor the page isn't visible yet and its children appear with it; later on, a
    // new child has to be shown.
    if (isVisible())
        body->show();
    m_body = body;
}

void StudyCycleDashboardScreen::toggleGroup(const QString &groupId)
{
    if (!m_controller)
        return;
    std::optional<QString> next;
    if (!(m_controller->groupId() && *m_controller->groupId() == groupId))
        next = groupId;
    fireAndForget(m_controller->setGroup(next), "cycle dashboard group");
}

void StudyCycleDashboardScreen::onExportTap()
{
    // A second tap is refused while an export runs, because runExport raises the flag before its
    // first suspension. The dashboard check is what lets runExport dereference it.
    if (m_exporting || !m_controller || !m_controller->dashboard())
        return;
    fireAndForget(runExport(QPointer<StudyCycleDashboardScreen>(this)), "cycle dashboard export");
}

// Static with a guarded pointer, since the page may close while the flow is waiting. After the
// await only the scope guard touches the page, and it checks the pointer first.
QCoro::Task<> StudyCycleDashboardScreen::runExport(QPointer<StudyCycleDashboardScreen> self)
{
    self->m_exporting = true;
    self->onChanged();
    // Copied before the wait, so the export keeps the figures that were loaded when it was tapped
    // even if the controller loads others meanwhile.
    const StudyCycleDashboard dashboard = *self->m_controller->dashboard();
    const DashboardRange range = self->m_controller->range();
    // The flag comes down however the flow ends; a failure goes on to the caller.
    const auto clear = qScopeGuard([self] {
        if (self) {
            self->m_exporting = false;
            self->onChanged();
        }
    });
    co_await CycleExportFlow::start(self, dashboard, range);
}

void StudyCycleDashboardScreen::resizeEvent(QResizeEvent *)
{
    if (!m_barShown || !(*m_barShown == barShown()))
        rebuildAppBar();
    // Only crossing 1,100 px rebuilds the body: 1,090 to 1,110 does, 1,110 to 1,400 doesn't. The
    // bar's limit is 1,024, so a page of 1,050 px has the feature bar above the narrow layout.
    if (m_shown && m_shown->wide != wide())
        rebuildBody();
}

void StudyCycleDashboardScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_study_cycle_dashboard_screen.cpp"
