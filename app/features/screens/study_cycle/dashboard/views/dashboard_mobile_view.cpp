/*
 * Builds the narrow dashboard once, in the constructor, from the dashboard value it is given; the
 * view has no method for taking newer data later. The range bar and the offline badge sit outside
 * the scroll area, and the sections are stacked inside it, each wrapped so that the layout cannot
 * squeeze it. User actions leave through small callbacks that hold guarded pointers and start a
 * controller task or a detail sheet without waiting for it. The width guard is a separate wrapper
 * that places one child widget by hand.
 */
#include "features/screens/study_cycle/dashboard/views/dashboard_mobile_view.h"

#include "core/utils/counted_word.h"

#include "core/motion/app_entrance.h"
#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/group_radial_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/intent_split.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/pace_card.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/subject_ranking.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/weekday_clock.h"
#include "features/screens/study_cycle/dashboard/widgets/hero_pulse.h"
#include "features/screens/study_cycle/dashboard/widgets/sheets/dash_detail_sheet.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/topic_lists.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_kpis.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_kpi_pager.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_range_bar.h"
#include "platform/async/async.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QResizeEvent>
#include <algorithm>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Pull-to-refresh: forced and quiet, the data stays on screen while it runs.
QCoro::Task<> cdmQuietForcedRefresh(QPointer<StudyCycleDashboardController> controller)
{
    // The pointer is a by-value parameter, so the coroutine keeps its own copy after the callback
    // that started it has returned. If the controller is already gone, the task ends without doing
    // anything.
    if (controller)
        co_await controller->refresh(true, true);
}

// One section of the column. It is as tall as its content at the column's width, so the
// column grows past the screen and scrolls instead of squeezing the sections.
class CdmSection : public AppEntrance {
public:
    CdmSection(QWidget *child, int index) : AppEntrance(child, index) {}

    // Makes the layout ask heightForWidth() for the real column width instead of relying on the
    // size hint alone.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QWidget *c = child();
        if (!c)
            return 0;
        // -1 marks a child without height-for-width. It can never win the maximum below, because
        // minimumHeight() is at least 0. With a hint of 180 and a minimum of 120, the section is
        // 180 px tall.
        const int hfw = c->hasHeightForWidth() ? c->heightForWidth(width) : -1;
        return std::max({hfw, c->sizeHint().height(), c->minimumSizeHint().height(), c->minimumHeight()});
    }
    // The minimum height is the full height at the current width, which is what stops the layout
    // from compressing a section. The minimum width of 0 lets the column get as narrow as the
    // screen.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())}; }
};
} // namespace

// The child must not be null: it is reparented here, and from then on this widget owns it.
MobileWidthGuard::MobileWidthGuard(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("mobileWidthGuard"));
    child->setParent(this);
}

void MobileWidthGuard::resizeEvent(QResizeEvent *)
{
    // The guarded pointer turns null if the child is deleted elsewhere, and a resize can still
    // arrive after that.
    if (!m_child)
        return;
    // No layout manages the child, so its geometry is set on each resize. At 1000 px wide it gets
    // 880 px starting at x = 60; at 400 px it gets the full width from x = 0.
    const int w = std::min(width(), kMaxWidth);
    m_child->setGeometry((width() - w) / 2, 0, w, height());
}

DashboardMobileView::DashboardMobileView(StudyCycleDashboardController *c, const StudyCycleDashboard &d, CycleDashActions actions,
                                         bool firstAppearance, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cycleDashMobile"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, ui::space::Px12, 0, 0);
    col->setSpacing(ui::space::Px12);
    // The range bar and pull-to-refresh callbacks can run after the controller is destroyed, so
    // they hold this guarded pointer and not the raw one.
    QPointer<StudyCycleDashboardController> guard(c);
    m_rangeBar = new DashRangeBar(c->range(), [guard](DashboardRange range) {
        if (guard)
            fireAndForget(guard->setRange(range), "cycle dashboard range");
    }, false);
    col->addWidget(m_rangeBar);
    if (c->stale()) {
        auto *badgeRow = new QHBoxLayout;
        // The side margins match those of the section list, so the badge lines up with the cards.
        // The stretch after it keeps it at its own width on the left.
        badgeRow->setContentsMargins(16, 0, 16, 0);
        badgeRow->addWidget(new DashStaleBadge);
        badgeRow->addStretch(1);
        col->addLayout(badgeRow);
    }

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cycleDashSections"));
    auto *list = new QVBoxLayout(content);
    const int gap = int(Responsive(this).space(12));
    list->setContentsMargins(16, 0, 16, ui::space::Px24);
    list->setSpacing(gap);
    int index = 0;
    // The index rises only when a section is really added, so a skipped card leaves no gap in the
    // entrance order.
    auto add = [&](QWidget *w) { list->addWidget(new CdmSection(w, index++)); };
    const QColor gold = ui::color::Gold.color(), purple = ui::color::Accent.color(), green = ui::color::Success.color(),
                 blue = ui::color::Info.color();

    // Without a current week there is no hero card, and the key figures become the first section.
    if (const DashWeek *week = d.currentWeek())
        add(cycleDashCard(cycledashglyph::Target, QStringLiteral("Pulso da semana"), gold,
                          new HeroPulse(*week, d.streak, false, firstAppearance), cycleDashWeekSubtitle(*week), false));
    add(new DashKpiPager(buildDashKpis(d)));
    // The sheet callbacks take this view as their first argument, so they check that it still
    // exists when the click arrives.
    QPointer<DashboardMobileView> self(this);
    auto openWeek = [self](const DashWeek &w) {
        if (self)
            fireAndForget(DashDetailSheet::showWeek(self, w), "cycle dashboard week");
    };
    auto openDay = [self](const DashDay &day) {
        if (self)
            fireAndForget(DashDetailSheet::showDay(self, day), "cycle dashboard day");
    };
    auto openSubject = [self](const DashSubject &s) {
        if (self)
            fireAndForget(DashDetailSheet::showSubject(self, s), "cycle dashboard subject");
    };
    // Copied out because the actions parameter ends with the constructor while the chart keeps the
    // callback. It may be empty, hence the test before the call.
    auto toggle = actions.toggleGroup;
    auto onGroup = [toggle](const DashGroup &g) {
        if (toggle)
            toggle(g.groupId);
    };
    add(cycleDashCard(cycledashglyph::CalendarDays, QStringLiteral("Consistência"), green,
                      new ConsistencyHeatmap(d.days, d.rangeFrom, d.today, false, openDay),
                      counted(d.summary.activeDays, QStringLiteral("dia"), QStringLiteral("dias")) + QStringLiteral(" com estudo no período"), false, 120));
    add(cycleDashCard(cycledashglyph::Columns, QStringLiteral("Meta x realizado"), gold, new AdherenceChart(d.weeks, false, openWeek),
                      QStringLiteral("toque numa semana para ver o detalhe"), false, 120));
    // The card is left out when no deadline is returned; otherwise the same record sets its
    // colour, its content and its subtitle.
    if (const DashPace *pace = d.nearestDeadline())
        add(cycleDashCard(cycledashglyph::Hourglass, QStringLiteral("Corrida contra o prazo"), dashPaceColor(*pace), new PaceCard(*pace), pace->label,
                          false, 120));
    if (!d.groups.empty())
        add(cycleDashCard(cycledashglyph::Groups, QStringLiteral("Por grupo"), purple, new GroupRadialChart(d.groups, onGroup),
                          QStringLiteral("cada anel é a meta daquele grupo"), false));
    add(cycleDashCard(cycledashglyph::Clock, QStringLiteral("Ritmo da semana"), purple, new WeekdayClock(d.weekday),
                      QStringLiteral("média por dia ativo · toque num raio"), false, 120));
    if (!d.subjects.empty())
        add(cycleDashCard(cycledashglyph::BookOpen, QStringLiteral("Por matéria"), purple,
                          new SubjectRanking(d.subjects, SubjectRanking::kNarrowLimit, openSubject),
                          QStringLiteral("a barra é o tempo, o traço dourado é a meta"), false, 120));
    if (!d.intents.empty())
        add(cycleDashCard(cycledashglyph::Layers, QStringLiteral("Como você estuda"), blue, new IntentSplit(d.intents),
                          QStringLiteral("divisão do tempo por intenção do bloco"), false, 120));
    // Added even when the list is empty, unlike the group, subject, intent and top-topic cards
    // around it.
    add(cycleDashCard(cycledashglyph::Sparkles, QStringLiteral("Precisa de atenção"), ui::color::Warning.color(),
                      new NeglectedTopicsList(d.neglected, actions.openCycle), QStringLiteral("com meta esta semana e pouco tempo"),
                      false, 120));
    if (!d.top.empty())
        add(cycleDashCard(cycledashglyph::BookOpenText, QStringLiteral("Onde você mais investiu"), gold, new TopTopicsList(d.top),
                          QStringLiteral("tempo acumulado desde o começo"), false, 120));
    // Takes up the spare height when the sections are shorter than the screen, so they keep their
    // own heights.
    list->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("cycleDashScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which the sections then use to work out their
    // heights. Without this it would keep its own size, and with the horizontal bar off the
    // overflow could not be reached by a scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set after the content's layout is in place, as QScrollArea requires. The scroll area takes
    // ownership of the content.
    m_scroll->setWidget(content);
    QPalette dark = m_scroll->palette();
    dark.setColor(QPalette::Window, ui::color::PageBackground.color());
    dark.setColor(QPalette::Base, ui::color::PageBackground.color());
    m_scroll->setPalette(dark);
    m_scroll->viewport()->setPalette(dark);
    // The stretch factor gives the scroll area all the height left under the bar and badge, so
    // those two stay put while the sections scroll.
    col->addWidget(m_scroll, 1);
    m_pull = ui::PullToRefresh::attach(m_scroll, [guard] { return cdmQuietForcedRefresh(guard); });
}

} // namespace kelvra

#include "moc_dashboard_mobile_view.cpp"
