/*
 * Draws the page whole from two controllers' snapshots and swaps it into a scroll area, so no card
 * is patched in place. Change signals from the controllers, the study blocks and the streak, age
 * and guardian notifiers meet in scheduleRebuild(), which queues one rebuild(). That compares a
 * Drawn copy with the last one, builds new content only if something differs or the call is
 * forced, and then looks for a pending celebration. Taps travel the other way, through the
 * callbacks buildActions() stores in m_actions, which start work on the controllers, the router or
 * the block flows. The callbacks and the overlay must exist before the first rebuild, which fixes
 * the constructor's order.
 */
#include "features/pages/today/screens/today_screen.h"

#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/study_day_turn.h"
#include "core/utils/responsive.h"
#include "core/user/streak/streak_notifier.h"
#include "core/widgets/celebration_overlay.h"
#include "core/widgets/streak_sheet.h"
#include "core/router/home_routes.h"
#include "core/widgets/command_palette.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "core/widgets/today_events_card.h"
#include "features/pages/today/widgets/today_header_card.h"
#include "features/pages/today/widgets/today_plan_cards.h"
#include "features/pages/today/widgets/today_qod_card.h"
#include "features/pages/today/widgets/today_side_cards.h"
#include "features/pages/today/widgets/today_state_views.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/utils/block_flows.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/system/url_opener.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/tokens.h"

#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char kTodayCalendarLocation[] = "/calendario-olimpico";
constexpr int kScreenPhonePad = 16;
constexpr int kScreenPad = 28;
constexpr int kScreenGap = 16;
constexpr int kScreenColumnGap = 24;
constexpr int kScreenSideWidth = 380;
constexpr char kTriumph[] = "triumph";

// A panel by its state: the card when ready, its retry when failed, else a skeleton.
template<typename Make>
QWidget *todayPanelOf(TodayPanelState state, const QString &what, int lines, std::function<void()> retry, Make make)
{
    // make runs only for a ready panel, so a caller's lambda may read data that exists only in
    // that state. Loading leaves the switch and falls to the skeleton.
    switch (state) {
    case TodayPanelState::ready: return make();
    case TodayPanelState::failed: return new TodayRetryPanel(what, std::move(retry));
    case TodayPanelState::loading: break;
    }
    return new TodayPanelSkeleton(lines);
}
} // namespace

// Both controllers are children of the screen but are held through QPointer, so code that runs
// late can tell when one is gone. isActive is stored as a known value, so a screen built inactive
// already counts its first activation as a return to the tab.
TodayScreen::TodayScreen(bool isActive, QWidget *parent, TimerSource *timers)
    : QWidget(parent), m_dash(new DashboardController(this)), m_plan(new TodayController(this)),
      m_dayTurn(new StudyDayTurn(timers, this)), m_current(isActive)
{
    setObjectName(QStringLiteral("TodayScreen"));
    setAccessibleName(QStringLiteral("Hoje"));
    // Has to come before rebuild() below, which hands m_actions to the cards.
    buildActions();
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette page = m_scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    m_scroll->viewport()->setPalette(page);
    // Without auto-fill the viewport would not paint the palette colour set above.
    m_scroll->viewport()->setAutoFillBackground(true);
    ui::useKitScrollBars(m_scroll);
    ui::enableBouncingScroll(m_scroll);
    QPointer<DashboardController> dash = m_dash;
    // The callback holds its own QPointer to the controller, so an overlay that finishes after the
    // controller is gone does nothing.
    m_overlay = new CelebrationOverlay(m_scroll, false, QString::fromLatin1(kTriumph), [dash] {
        if (dash)
            dash->consumeQodCelebration();
    }, this);
    connect(m_dash, &DashboardController::changed, this, &TodayScreen::scheduleRebuild);
    connect(m_plan, &TodayController::changed, this, &TodayScreen::scheduleRebuild);
    // blocks() can be null, and then no block signal is followed; each later use of it checks
    // again.
    if (m_plan->blocks())
        connect(m_plan->blocks(), &StudyBlockController::changed, this, &TodayScreen::scheduleRebuild);
    connect(&StreakNotifier::instance(), &StreakNotifier::changed, this, &TodayScreen::scheduleRebuild);
    connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, &TodayScreen::scheduleRebuild);
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this, &TodayScreen::scheduleRebuild);
    connect(m_dayTurn, &StudyDayTurn::turned, this, &TodayScreen::turnDay);
    // The first draw is direct and forced, so the screen has content as soon as it is constructed.
    rebuild();
}

void TodayScreen::turnDay()
{
    // The dashboard has its own day-turn step, while the plan is simply loaded again by force.
    if (m_dash)
        m_dash->turnDay();
    if (m_plan)
        fireAndForget(m_plan->load(true), "today plan day turn");
}

int TodayScreen::windowWidth() const
{
    const QWidget *w = window();
    // window() returns the widget itself when it has no parent window; then, as when there is
    // none, the screen's own width counts.
    return w && w != this ? w->width() : width();
}

TodayScreen::~TodayScreen()
{
    // The controllers are children, deleted by the base destructor after this body has run.
    // Disposing them here stops them while the screen's members still exist.
    if (m_dash)
        m_dash->dispose();
    if (m_plan)
        m_plan->dispose();
}

DashboardController *TodayScreen::dashboard() const
{
    return m_dash;
}

TodayController *TodayScreen::today() const
{
    return m_plan;
}

void TodayScreen::buildActions()
{
    // Cards and running coroutines can keep copies of these callbacks, so each one checks this
    // guarded pointer before touching the screen.
    QPointer<TodayScreen> self(this);
    m_actions.openRoute = [self](const QString &route) {
        if (self)
            fireAndForget(self->openRoute(route), "today route");
    };
    m_actions.search = [self] {
        if (self)
            fireAndForget(CommandPalette::show(self), "today palette");
    };
    m_actions.openStreak = [self] {
        if (self)
            fireAndForget(self->showStreak(), "today streak");
    };
    m_actions.answer = [self](const QString &alternativeId) {
        if (self && self->m_dash)
            fireAndForget(self->m_dash->answerQod(alternativeId), "today answer");
    };
    m_actions.retry = [self](DashboardController::Panel panel) {
        if (self && self->m_dash)
            fireAndForget(self->m_dash->retry(panel), "today retry");
    };
    m_actions.retryPlan = [self] {
        if (self && self->m_plan)
            fireAndForget(self->m_plan->load(true), "today plan retry");
    };
    m_actions.openEvent = [self](const TodayEvent &event) {
        // An event with an olympiad slug opens that olympiad's page, and one without it opens the
        // calendar.
        if (self)
            pushFrom(self, event.olympiadSlug ? QStringLiteral("/olimpiadas/") + *event.olympiadSlug : QString::fromLatin1(kTodayCalendarLocation));
    };
    m_actions.openNotice = [self](const TodayNotice &notice) {
        if (!self)
            return;
        // The first target present wins: a notice with both a route and a link opens the route,
        // and one with neither opens the general notices page.
        if (notice.route)
            self->m_actions.openRoute(*notice.route);
        else if (notice.link)
            (void)system::UrlLauncher::launchText(*notice.link);
        else
            pushFrom(self, QStringLiteral("/noticias-e-avisos"));
    };
    // Blocks are looked up by id at the moment of the tap, so an id no longer in the plan does
    // nothing. A returned block also proves that self and m_plan were alive, which is why the
    // callbacks below use them without another check.
    const auto blockOf = [self](const QString &id) -> std::optional<StudyBlock> {
        return self && self->m_plan ? self->m_plan->block(id) : std::nullopt;
    };
    m_actions.startBlock = [self, blockOf](const QString &id) {
        if (const auto block = blockOf(id))
            openTimerForBlock(self, *block);
    };
    m_actions.doneBlock = [self, blockOf](const QString &id) {
        if (const auto block = blockOf(id); block && self->m_plan->blocks())
            fireAndForget(completeBlockFlow(self, self->m_plan->blocks(), *block), "today block done");
    };
    m_actions.skipBlock = [self, blockOf](const QString &id) {
        if (const auto block = blockOf(id); block && self->m_plan->blocks())
            fireAndForget(skipBlockFlow(self, self->m_plan->blocks(), *block), "today block postponed");
    };
}

QCoro::Task<> TodayScreen::openRoute(QString route)
{
    Router *router = Router::of(this);
    if (!router)
        co_return;
    // The screen can be destroyed while the pushed route is open, so this pointer is taken before
    // the wait and checked after it, before any member is read.
    QPointer<TodayScreen> self(this);
    (void)co_await router->push(route);
    if (!self)
        co_return;
    // Back from what was opened here: what it may have changed is read again.
    if (self->m_plan)
        fireAndForget(self->m_plan->load(true), "today plan reload");
    if (self->m_dash)
        fireAndForget(self->m_dash->load(false), "today reload");
}

QCoro::Task<> TodayScreen::showStreak()
{
    StreakResult result;
    // Opening the sheet by hand earns nothing: the result is filled in as already updated, with
    // the streak the header shows, or 0 when the dashboard is gone.
    result.status = StreakUpdateStatus::alreadyUpdated;
    result.newStreak = m_dash ? m_dash->snapshot().header.streak : 0;
    co_await StreakSheet::show(this, result, true);
}

void TodayScreen::scheduleRebuild()
{
    // Several sources tell one change in a row: draw once, after them.
    if (m_rebuildQueued)
        return;
    // The flag drops before rebuild(false) runs, so a change told during the draw queues another
    // one. With this as the timer's context, a destroyed screen gets no call. Three signals in one
    // pass of the event loop give one draw.
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuild(false);
    });
}

TodayScreen::Drawn TodayScreen::drawnNow() const
{
    // Reads both controllers without a null check; rebuild() makes that check first. Anything new
    // that the cards show from outside the two snapshots has to be added to Drawn, or a change in
    // it alone will not redraw the page.
    Drawn d;
    d.dashboard = m_dash->snapshot();
    d.plan = m_plan->snapshot();
    d.answering = m_dash->answering();
    d.qodError = m_dash->qodError();
    d.liveBlocks = m_plan->blocks() && m_plan->blocks()->today();
    d.busy = m_plan->blocks() && m_plan->blocks()->busy();
    d.aiAllowed = AiAccess::allowed();
    return d;
}

void TodayScreen::rebuild(bool force)
{
    if (!m_dash || !m_plan)
        return;
    Drawn now = drawnNow();
    // Drawn holds no widths, so a layout change has to come in with force set, as resizeEvent()
    // does.
    if (!force && m_drawn && *m_drawn == now) {
        // A celebration can be pending even though nothing visible changed, so it is looked for on
        // this path too.
        maybeCelebrate();
        return;
    }
    m_drawn = std::move(now);
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Before the screen has any width, the two-column threshold of 1024 stands in for it.
    QWidget *content = buildContent(width() > 0 ? width() : kTwoColumnsFrom);
    // takeWidget() gives ownership back to the caller, so the old page has to be deleted here. The
    // scroll position is read before the swap and put back after it, so a redraw does not throw
    // the reader to the top.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    delete old;
    m_scroll->verticalScrollBar()->setValue(scrolled);
    ++m_builds;
    maybeCelebrate();
}

void TodayScreen::maybeCelebrate()
{
    if (!m_dash || !m_dash->qodCelebrationPending())
        return;
    // An overlay that has not fired yet only needs to be raised; the replacement below is for one
    // already spent.
    if (!m_overlay->fired()) {
        m_overlay->setCelebrate(true);
        return;
    }
    // The overlay fires once: a later celebration gets a new one around the same content.
    CelebrationOverlay *spent = m_overlay;
    QPointer<DashboardController> dash = m_dash;
    // Taken out of its parent first, so that deleting the spent overlay cannot take the scroll
    // area and the page with it.
    m_scroll->setParent(nullptr);
    m_overlay = new CelebrationOverlay(m_scroll, true, QString::fromLatin1(kTriumph), [dash] {
        if (dash)
            dash->consumeQodCelebration();
    }, this);
    // No layout manages the overlay, and a child added to a visible parent stays hidden until
    // shown, so both its size and its visibility are set by hand.
    m_overlay->setGeometry(rect());
    m_overlay->show();
    spent->deleteLater();
}

QWidget *TodayScreen::buildContent(int width)
{
    // The lambdas that capture by reference run before todayPanelOf() returns, while these
    // snapshots are still in place. The retry callbacks live on inside the panels, so they copy
    // a.retry instead.
    const DashboardSnapshot &d = m_dash->snapshot();
    const TodayPlanSnapshot &p = m_plan->snapshot();
    // Columns follow the window and phone margins follow the page. In a window of 1100 with a page
    // of 800, the result is two columns with the wide margins. Both choices are stored for
    // resizeEvent() to compare against.
    const bool two = (width > 0 && windowWidth() > 0 ? windowWidth() : width) >= kTwoColumnsFrom;
    const bool phone = width < kPhoneBelow;
    m_twoColumns = two;
    m_phone = phone;
    const TodayActions &a = m_actions;
    using Panel = DashboardController::Panel;

    auto *header = new TodayHeaderCard(d.header, AiAccess::allowed(), !phone, a);
    // This panel never shows a retry. It is a skeleton only while the plan loads with no action
    // held; a failed plan still draws the card, with or without an action.
    QWidget *next = todayPanelOf(p.planState == TodayPanelState::loading && !p.nextAction ? TodayPanelState::loading : TodayPanelState::ready,
                                 QStringLiteral("o próximo passo"), 2, a.retryPlan,
                                 [&] { return new TodayNextActionCard(p.nextAction, a); });
    // The card dereferences d.qod, so the ready state must mean that a question is present.
    QWidget *qod = todayPanelOf(d.qodState, QStringLiteral("a questão do dia"), 5, [r = a.retry] { r(Panel::qod); }, [&] {
        return new TodayQodCard(*d.qod, m_dash->answering(), m_dash->qodError(), a);
    });
    // A plan from the cache is not live, even when today's blocks are loaded.
    const bool live = m_plan->blocks() && m_plan->blocks()->today() && !p.fromCache;
    const bool busy = m_plan->blocks() && m_plan->blocks()->busy();
    QWidget *plan = todayPanelOf(p.planState, QStringLiteral("o plano do dia"), 3, a.retryPlan,
                                 [&] { return new TodayPlanCard(p, live, busy, a); });
    QWidget *insights = todayPanelOf(d.insightsState, QStringLiteral("a sua semana"), 4, [r = a.retry] { r(Panel::insights); },
                                     [&] { return new TodayInsightsCard(d.insights); });
    QWidget *league = todayPanelOf(d.leagueState, QStringLiteral("a liga"), 4, [r = a.retry] { r(Panel::league); },
                                   [&] { return new TodayLeagueCard(d.boards, a); });
    // The return type is spelled out because the two branches create different card classes.
    QWidget *events = todayPanelOf(d.eventsState, QStringLiteral("o calendário"), 3, [r = a.retry] { r(Panel::events); }, [&]() -> QWidget * {
        if (d.events.isEmpty())
            return new TodayNoEventsCard(a);
        auto *card = new TodayEventsCard(d.events, a.openEvent, [open = a.openRoute] { open(QString::fromLatin1(kTodayCalendarLocation)); });
        card->setObjectName(QStringLiteral("today-events"));
        return card;
    });
    QWidget *notices = todayPanelOf(d.noticesState, QStringLiteral("os comunicados"), 2, [r = a.retry] { r(Panel::notices); },
                                    [&] { return new TodayNoticesCard(d.notices, a); });

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setSpacing(kScreenGap);
    col->setContentsMargins(0, 0, 0, 0);
    // The note retries both controllers by force, each through its own guarded pointer.
    if (d.offline)
        col->addWidget(new TodayOfflineNote([dash = m_dash, plan = m_plan] {
            if (dash)
                fireAndForget(dash->load(true), "today offline retry");
            if (plan)
                fireAndForget(plan->load(true), "today offline plan retry");
        }));
    col->addWidget(header);
    if (two) {
        auto *columns = new QHBoxLayout;
        columns->setSpacing(kScreenColumnGap);
        auto *left = new QVBoxLayout;
        left->setSpacing(kScreenGap);
        for (QWidget *w : {next, qod, plan})
            left->addWidget(w);
        // The stretch takes up spare height, so the cards stay at the top when this column is the
        // shorter one.
        left->addStretch(1);
        auto *right = new QVBoxLayout;
        right->setSpacing(kScreenGap);
        for (QWidget *w : {insights, league, events, notices})
            right->addWidget(w);
        right->addStretch(1);
        auto *rightBox = new QWidget;
        rightBox->setLayout(right);
        right->setContentsMargins(0, 0, 0, 0);
        // The side column keeps its 380 and the left one takes the rest: with content 1180 wide,
        // 1180 - 380 - 24 leaves 776.
        rightBox->setFixedWidth(kScreenSideWidth);
        columns->addLayout(left, 1);
        columns->addWidget(rightBox, 0, Qt::AlignTop);
        col->addLayout(columns);
    } else {
        // The single column keeps the reading order of the two: the left cards first, then the
        // right ones.
        for (QWidget *w : {next, qod, plan, insights, league, events, notices})
            col->addWidget(w);
    }
    col->addStretch(1);

    auto *pageBox = new QWidget;
    auto *pl = new QVBoxLayout(pageBox);
    const int pad = phone ? kScreenPhonePad : kScreenPad;
    // The bottom margin is one gap larger than the others: 16 + 16 = 32 on a phone, 28 + 16 = 44
    // otherwise.
    pl->setContentsMargins(pad, pad, pad, pad + kScreenGap);
    // The limit can be captured by value because crossing the column threshold builds a new page.
    pl->addWidget(new CenteredBox(content, [two] { return double(two ? kMaxWidth : kSingleMaxWidth); }));
    pl->addStretch(1);
    return pageBox;
}

void TodayScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    // Only a crossing draws again. A window going from 1023 to 1024 rebuilds, while one going from
    // 1100 to 1300 leaves the work to the layouts.
    if ((windowWidth() >= kTwoColumnsFrom) != m_twoColumns || (width() < kPhoneBelow) != m_phone)
        rebuild();
}

bool TodayScreen::event(QEvent *event)
{
    // Qt sends this event after the property has changed, so property() already gives the new
    // value. The event still goes on to QWidget.
    if (event->type() == QEvent::DynamicPropertyChange) {
        auto *change = static_cast<QDynamicPropertyChangeEvent *>(event);
        if (change->propertyName() == kTabActiveProperty)
            setCurrentTab(property(kTabActiveProperty).toBool());
    }
    return QWidget::event(event);
}

void TodayScreen::setCurrentTab(bool current)
{
    // Only a known false followed by true counts as a return, so setting true twice loads nothing.
    const bool rising = m_current.has_value() && !*m_current && current;
    m_current = current;
    if (!rising)
        return;
    // A day that turned while the tab was away reads every panel again itself.
    const QDate before = m_dayTurn->day();
    // If check() moves the day, the turned signal leads to turnDay(), and the plain loads below
    // would only repeat its work.
    m_dayTurn->check();
    if (m_dayTurn->day() != before)
        return;
    if (m_dash)
        fireAndForget(m_dash->load(false), "today revalidate");
    if (m_plan)
        fireAndForget(m_plan->load(false), "today plan revalidate");
}

} // namespace kelvra

#include "moc_today_screen.cpp"
