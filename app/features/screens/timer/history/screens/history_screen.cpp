/*
 * Hosts the focus history: an app bar, the running-timer pill and a body that is replaced as a
 * whole. When the controller reports a change, the screen takes a snapshot of what the body would
 * show and rebuilds only if it differs from the last one, carrying the scroll position over.
 * Resizing past a breakpoint rebuilds the bar, the body or both. Session and goal actions run as
 * coroutines that check the screen still exists after each dialog or request.
 */
#include "features/screens/timer/history/screens/history_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/dashboard/dash_error_state.h"
#include "core/widgets/dashboard/dash_message.h"
#include "core/widgets/dashboard/dash_skeleton.h"
#include "core/widgets/segmented_tab_bar.h"
#include "features/screens/timer/history/export/history_export_flow.h"
#include "features/screens/timer/history/views/focus_dashboard_views.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "features/screens/timer/history/widgets/session_details_sheet.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "platform/async/async.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kHistFeature = 0xE2A3; // chart-column

TabBarLook histScreenTabsLook()
{
    TabBarLook l;
    l.divider = ui::withAlpha(ui::color::TextPrimary, 0.08);
    l.selectedInk = ui::color::TextPrimary;
    l.idleInk = ui::color::TextMuted;
    l.indicator = ui::color::Gold;
    l.selectedWeight = ui::FontWeight::Bold;
    l.idleWeight = ui::FontWeight::Medium;
    return l;
}
} // namespace

// What the body shows; it is built again only when this changes.
struct HistoryScreen::Shown {
    bool wide = false;
    int state = 0; // 0 skeleton, 1 error, 2 empty, 3 dashboard
    std::optional<FocusDashboard> dashboard;
    HistoryPeriod period = HistoryPeriod::month30;
    std::optional<QString> activity;
    // One text per session, made in shown() from the fields whose change must redraw the list, not
    // from the id alone.
    std::vector<QString> ids;
    std::optional<qint64> total;
    bool hasMore = false;
    bool fromDevice = false;
    bool loadingMore = false;
    std::optional<QString> error;
    bool operator==(const Shown &) const = default;
};

HistoryScreen::HistoryScreen(HistoryControllerDeps deps, QWidget *parent)
    : QWidget(parent), m_controller(new HistoryController(std::move(deps), this)), m_tabs(new ui::TabSelection(2, 0, this)),
      m_sessionsScroll(new ui::ListScrollHandle(this))
{
    setObjectName(QStringLiteral("HistoryScreen"));
    setAccessibleName(kTitle);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_pill = new TimerRunningPill;
    connect(m_controller, &HistoryController::changed, this, &HistoryScreen::onChanged);
    connect(m_sessionsScroll, &ui::ListScrollHandle::scrolled, this, [this] {
        if (m_sessionsScroll->attached())
            onScrollNearEnd(m_sessionsScroll->offset(), m_sessionsScroll->maxExtent());
    });
    // The first day is fetched through a callback when an export asks for it, because the
    // dashboard has not loaded yet at this point.
    m_exportFlow = new HistoryExportFlow(
        this,
        [this]() -> std::optional<QDate> {
            return m_controller && m_controller->dashboard() ? m_controller->dashboard()->records.firstDay : std::nullopt;
        },
        this);
    // The bar takes the flag only while it is being built, so disabling or enabling the export
    // action means building the bar again.
    connect(m_exportFlow, &HistoryExportFlow::exportingChanged, this, [this](bool exporting) {
        m_exporting = exporting;
        rebuildAppBar();
    });
    rebuildAppBar();
    col->addWidget(m_pill);
    rebuildBody();
    // Started last, so that a change signalled right away finds the layout, the bar and a first
    // body in place.
    fireAndForget(m_controller->init(), "history init");
}

HistoryScreen::~HistoryScreen()
{
    if (m_controller)
        m_controller->dispose();
    // The views go before the controller and the handles they read.
    delete m_body.data();
}

HistoryScreen::Shown HistoryScreen::shown() const
{
    Shown s;
    s.wide = wide();
    const HistoryController &c = *m_controller;
    s.period = c.period();
    s.activity = c.activity();
    s.error = c.error();
    // An error takes over the body only while there is no dashboard; after a failed refresh the
    // loaded one stays. The empty state needs both a records total of zero and an empty kpi, so a
    // student with earlier sessions still gets the dashboard in a period without them.
    if (!c.dashboard())
        s.state = c.error() ? 1 : 0;
    else if (c.dashboard()->records.totalSeconds == 0 && c.dashboard()->kpi.isEmpty())
        s.state = 2;
    else
        s.state = 3;
    // In the other states these fields keep their defaults, so changes in the session list do not
    // rebuild a skeleton or a message.
    if (s.state == 3) {
        s.dashboard = c.dashboard();
        // An edit keeps the id, so the editable fields are joined to it: changing a session from
        // 1500 to 1800 seconds changes its text and triggers a rebuild. A row that comes to depend
        // on another field needs that field added here.
        for (const TimerSessionEntry &e : c.sessions())
            s.ids.push_back(e.id + QString::number(e.durationSeconds) + e.activityType + e.tags.join(QLatin1Char(',')) + e.notes.value_or(QString()));
        s.total = c.totalSessions();
        s.hasMore = c.hasMoreSessions();
        s.fromDevice = c.sessionsFromDevice();
        s.loadingMore = c.loadingMore();
    }
    return s;
}

void HistoryScreen::onChanged()
{
    // Signals that change nothing visible stop here, which spares the work and leaves scrolling
    // and open views undisturbed.
    if (!m_shown || !(*m_shown == shown()))
        rebuildBody();
}

void HistoryScreen::rebuildAppBar()
{
    // The bar has its own breakpoint besides wide(), which decides the form of the body;
    // resizeEvent() watches both.
    const bool barWide = width() >= 1024;
    m_builtBarWide = barWide;
    CustomAppBarOptions o;
    o.title = kTitle;
    o.showBack = true;
    o.showAiButton = true;
    o.bottomBorder = true;
    o.featureIcon = kHistFeature;
    o.desktopActions = {
        DesktopAppBarAction{focusglyph::Download, QStringLiteral("Exportar"), [this] { onExportTap(); }, false, m_exporting},
        DesktopAppBarAction{focusglyph::Refresh, QStringLiteral("Atualizar"),
                            [this] {
                                if (m_controller)
                                    fireAndForget(m_controller->refresh(), "history refresh");
                            }}};
    auto *exportButton = new AppBarIconButton(focusglyph::Download, QStringLiteral("Exportar"));
    exportButton->setCursor(Qt::PointingHandCursor);
    exportButton->setEnabled(!m_exporting);
    exportButton->onPressed = [this] { onExportTap(); };
    auto *refreshButton = new AppBarIconButton(focusglyph::Refresh, QStringLiteral("Atualizar"));
    refreshButton->setCursor(Qt::PointingHandCursor);
    refreshButton->onPressed = [this] {
        if (m_controller)
            fireAndForget(m_controller->refresh(), "history refresh");
    };
    o.actions = {exportButton, refreshButton};
    // The tabs exist only in the narrow form. Their selection lives in m_tabs, owned by the
    // screen, so the chosen tab survives a new bar.
    if (!wide()) {
        TabBarGeometry g;
        o.bottom = new MobileTabBar(m_tabs, {{focusglyph::Columns, QStringLiteral("Painel")}, {focusglyph::List, QStringLiteral("Sessões")}}, g,
                                    histScreenTabsLook, 46);
    }
    auto *bar = new CustomAppBar(std::move(o));
    auto *col = static_cast<QVBoxLayout *>(layout());
    if (m_appBar) {
        // replaceWidget() hands back the old layout item, which the caller owns, so it is deleted
        // here; the old bar is a separate object. That one goes through deleteLater(), so any of
        // its code still on the stack can finish first.
        delete col->replaceWidget(m_appBar, bar);
        m_appBar->deleteLater();
    } else {
        col->insertWidget(0, bar);
    }
    m_appBar = bar;
}

void HistoryScreen::rebuildBody()
{
    if (!m_controller)
        return;
    auto *col = static_cast<QVBoxLayout *>(layout());
    // Both offsets, and sameForm below, must be read before the old body is given up and m_shown
    // is overwritten.
    const int desktopOffset = m_desktopScroll ? m_desktopScroll->verticalScrollBar()->value() : 0;
    const double sessionsOffset = m_sessionsScroll->attached() ? m_sessionsScroll->offset() : 0;
    // A position is carried over only from one dashboard to another of the same form, as desktop
    // and mobile offsets measure different content.
    const bool sameForm = m_shown && m_shown->wide == wide() && m_shown->state == 3;
    if (m_body) {
        // Deletion waits for the event loop, so the old body is hidden now; otherwise it would
        // share the layout with the new one until then.
        m_body->hide();
        m_body->deleteLater();
    }
    // The old scroll area lives until the deferred deletion, and only the wide dashboard sets a
    // new one; without this, a later rebuild could read the offset of a discarded view.
    m_desktopScroll = nullptr;
    m_shown = std::make_unique<Shown>(shown());
    m_builtWide = wide();
    QWidget *body = nullptr;
    HistoryController *c = m_controller;
    // The callbacks below are kept by widgets and sheets, so they reach the screen through a
    // guarded pointer instead of a bare this.
    QPointer<HistoryScreen> self(this);
    switch (m_shown->state) {
    case 0:
        body = new DashSkeleton(wide());
        break;
    case 1:
        // Reading the error is valid here because shown() gives state 1 only when there is one.
        body = new DashErrorState(*c->error(), [self] {
            if (self && self->m_controller)
                fireAndForget(self->m_controller->refresh(), "history retry");
        });
        break;
    case 2:
        body = new DashMessage(focusglyph::Timer, ui::color::Gold.color(), QStringLiteral("Seu painel começa na primeira sessão"),
                               QStringLiteral("Cada sessão de foco aparece aqui na hora: tempo por dia, horário em que você rende, recordes e a "
                                              "sua posição no ranking da semana."),
                               QStringLiteral("Ir para o Modo Foco"), [self] {
                                   if (self)
                                       CustomAppBar::defaultBack(self);
                               });
        break;
    default: {
        FocusHistoryActions actions;
        actions.openSession = [self](const TimerSessionEntry &e) { if (self) self->openSession(e); };
        actions.deleteSession = [self](const TimerSessionEntry &e) { if (self) self->deleteSession(e); };
        actions.editGoal = [self] { if (self) self->editGoal(); };
        actions.openRanking = [self] { if (self) self->openRanking(); };
        if (wide()) {
            auto *view = new FocusDashboardDesktopView(c, *c->dashboard(), actions);
            m_desktopScroll = view->scrollArea();
            QScrollBar *bar = m_desktopScroll->verticalScrollBar();
            connect(bar, &QScrollBar::valueChanged, this, [self, bar](int value) {
                if (self)
                    self->onScrollNearEnd(value, bar->maximum());
            });
            // A new scroll area has no range until its content is laid out, and setValue() would
            // be clamped to it. So the restore waits for a range that reaches the old offset: for
            // 900, a maximum of 600 is passed over and one of 1400 accepted. The test for 0 leaves
            // a bar alone that has already moved.
            if (sameForm && desktopOffset > 0) {
                connect(bar, &QScrollBar::rangeChanged, view, [bar, desktopOffset](int, int max) {
                    if (desktopOffset <= max && bar->value() == 0)
                        bar->setValue(desktopOffset);
                });
            }
            body = view;
        } else {
            auto *view = new FocusDashboardMobileView(c, *c->dashboard(), m_tabs, m_sessionsScroll, actions);
            body = Responsive(this).center(view);
            if (sameForm && sessionsOffset > 0 && view->sessionsList()) {
                QPointer<ui::VirtualList> list = view->sessionsList();
                // Queued, so the jump runs after this method has put the list into the layout.
                // Another rebuild may come first and remove the list, hence the guarded pointer.
                QMetaObject::invokeMethod(this, [list, sessionsOffset] {
                    if (list)
                        list->jumpTo(sessionsOffset);
                }, Qt::QueuedConnection);
            }
        }
    }
    }
    // A name set by the view itself is kept; the general one is only a fallback.
    body->setObjectName(body->objectName().isEmpty() ? QStringLiteral("historyBody") : body->objectName());
    col->addWidget(body, 1);
    if (isVisible())
        body->show(); // at once, not at the layout's queued show: no frame without a body
    m_body = body;
}

void HistoryScreen::resizeEvent(QResizeEvent *)
{
    // The bar has to be checked first: rebuildBody() updates m_builtWide, and after it the change
    // of form would go unnoticed here, leaving the bar with or without tabs wrongly.
    if (m_builtBarWide != (width() >= 1024) || (m_builtWide && *m_builtWide != wide()))
        rebuildAppBar();
    if (m_builtWide != wide())
        rebuildBody();
}

void HistoryScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void HistoryScreen::onScrollNearEnd(double offset, double maxExtent)
{
    // Holds for each scroll step within kNearEnd of the end, so one approach to the end can ask
    // for more sessions several times.
    if (m_controller && offset >= maxExtent - kNearEnd)
        fireAndForget(m_controller->loadMoreSessions(), "history near end");
}

void HistoryScreen::openSession(const TimerSessionEntry &entry)
{
    QPointer<HistoryScreen> self(this);
    // Both callbacks hold their own copy of the entry, since a rebuild while the sheet is open can
    // destroy the row that the reference came from.
    fireAndForget(SessionDetailsSheet::show(
                      this, entry, [self, entry] { if (self) self->editSession(entry); },
                      [self, entry] { if (self) self->deleteSession(entry); }),
                  "session details");
}

void HistoryScreen::editSession(const TimerSessionEntry &entry)
{
    fireAndForget(doEdit(entry), "session edit");
}

// Takes the entry by value: the coroutine is suspended while the dialog is open, long after the
// caller's reference may have ended. doDelete() does the same.
QCoro::Task<> HistoryScreen::doEdit(TimerSessionEntry entry)
{
    QPointer<HistoryScreen> self(this);
    const std::optional<SaveSessionResult> result = co_await SaveSessionDialog::showEdit(this, entry);
    if (!result || !self)
        co_return;
    if (m_controller)
        m_controller->replaceInList(result->entry);
    // An edit waiting for the connection has already gone into the list like a saved one; only the
    // message tells them apart.
    if (result->outcome.status == SessionSaveStatus::pendingOffline)
        AppMessage::info(this, QStringLiteral("Edição guardada. Vai quando a conexão voltar."));
    else
        AppMessage::success(this, QStringLiteral("Sessão atualizada"));
}

void HistoryScreen::deleteSession(const TimerSessionEntry &entry)
{
    fireAndForget(doDelete(entry), "session delete");
}

QCoro::Task<> HistoryScreen::doDelete(TimerSessionEntry entry)
{
    QPointer<HistoryScreen> self(this);
    DialogAction yes;
    yes.label = QStringLiteral("Apagar");
    yes.destructive = true;
    yes.callback = DialogAction::returning(true);
    CustomDialogOptions o;
    o.iconColor = ui::color::Danger.color();
    o.subtitle = QStringLiteral("Ela sai do histórico, da meta e do ranking. O XP que ela rendeu continua com você. Não dá para desfazer.");
    DialogAction no;
    no.label = QStringLiteral("Cancelar");
    no.callback = DialogAction::returning(false);
    o.secondaryAction = no;
    const std::optional<bool> answer = co_await CustomDialog::show<bool>(this, focusglyph::Trash, yes, QStringLiteral("Apagar sessão"), o);
    // Closing the dialog without choosing gives no answer and counts as "Cancelar".
    if (!self || !answer || !*answer || !m_controller)
        co_return;
    QPointer<HistoryController> controller = m_controller;
    bool deleted = false;
    try {
        // A standard exception and a plain false end in the same error message.
        deleted = co_await controller->deleteSession(entry);
    } catch (const std::exception &) {
        deleted = false;
    }
    // The screen may have closed during the request; then only the message is dropped, and a
    // finished deletion stands.
    if (!self)
        co_return;
    if (deleted)
        AppMessage::success(this, QStringLiteral("Sessão apagada"));
    else
        AppMessage::error(this, QStringLiteral("Não deu para apagar. Tente de novo."));
}

void HistoryScreen::editGoal()
{
    fireAndForget(doEditGoal(), "history goal");
}

QCoro::Task<> HistoryScreen::doEditGoal()
{
    QPointer<HistoryScreen> self(this);
    // Without a dashboard the sheet opens with a goal of 0.
    const int current = m_controller && m_controller->dashboard() ? m_controller->dashboard()->week.goalMinutes : 0;
    const bool saved = co_await GoalEditSheet::show(this, current);
    // The goal is part of the dashboard data, so a saved one appears only after a refresh; a
    // cancelled sheet loads nothing.
    if (saved && self && m_controller) {
        QPointer<HistoryController> controller = m_controller;
        co_await controller->refresh();
    }
}

void HistoryScreen::openRanking()
{
    fireAndForget(TimerWeeklyRankingSheet::show(this), "weekly ranking");
}

void HistoryScreen::onExportTap()
{
    if (m_exporting)
        return;
    m_exportFlow->start();
}

} // namespace kelvra

#include "moc_history_screen.cpp"
