/*
 * Lays out the wide dashboard as five rows of cards in one scrolling column, with a detail panel
 * laid over it. The whole view is built in the constructor from one dashboard value, and nothing
 * there connects to the controller, so new data appears when the screen makes a new view. Clicks
 * on a week, a day or a subject turn the record into a DashDetail and open it in the panel, while
 * a click on a group goes out through the actions to the screen.
 */
#include "features/screens/study_cycle/dashboard/views/dashboard_desktop_view.h"

#include "core/utils/counted_word.h"

#include "core/motion/app_entrance.h"
#include "core/utils/responsive.h"
#include "core/widgets/content_shell.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "core/widgets/dashboard/dash_kpi_grid.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/render_matched_height_row.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/consistency_heatmap.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/group_radial_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/intent_split.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/pace_card.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/subject_ranking.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/weekday_clock.h"
#include "features/screens/study_cycle/dashboard/widgets/desktop/dash_detail_panel.h"
#include "features/screens/study_cycle/dashboard/widgets/hero_pulse.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/topic_lists.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_kpis.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
QWidget *cddColumn(QList<QWidget *> children, int gap)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    for (QWidget *c : children)
        col->addWidget(c);
    // The stretch at the end takes the spare height when a matched row makes the column taller
    // than its cards, which then stay together at the top.
    col->addStretch(1);
    return w;
}

// One bento row entering in turn; it is as tall as its content at the column's width.
class CddRow : public AppEntrance {
public:
    CddRow(QWidget *child, int index) : AppEntrance(child, index) {}
    // Both overrides are needed: Qt's box layouts ask for heightForWidth only when an item says it
    // has one, and would otherwise go by the size hint, which doesn't know the width the row ends
    // up with.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QWidget *c = child();
        // A child with no height for width answers with its size hint, and a missing child with 0.
        return c ? (c->hasHeightForWidth() ? c->heightForWidth(width) : c->sizeHint().height()) : 0;
    }
};

// The hero, centred in its card.
QWidget *cddHeroBody(const DashWeek &week, const DashStreak &streak, bool animate)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new HeroPulse(week, streak, true, animate));
    row->addStretch(1);
    return w;
}
} // namespace

// firstAppearance reaches only the hero pulse; the rows are wrapped in their entrance on each
// build.
DashboardDesktopView::DashboardDesktopView(StudyCycleDashboardController *c, const StudyCycleDashboard &d, CycleDashActions actions,
                                           bool firstAppearance, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cycleDashDesktop"));
    const int gap = int(Responsive(this).space(16));
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    const QColor gold = ui::color::Gold.color(), purple = ui::color::Accent.color(), green = ui::color::Success.color(),
                 blue = ui::color::Info.color();

    // Read once: the screen counts stale among the values it compares, so a change of it brings a
    // new view with or without the badge.
    if (c->stale()) {
        auto *badgeRow = new QHBoxLayout;
        badgeRow->addWidget(new DashStaleBadge);
        badgeRow->addStretch(1);
        col->addLayout(badgeRow);
    }

    // Row 1: the hero (5) and the key figures (6).
    DashKpiGridOptions grid;
    grid.gap = gap;
    grid.fillHeight = true;
    grid.hoverable = true;
    grid.minTileWidth = 196;
    grid.maxColumns = 3;
    auto *kpis = new DashKpiGrid(buildDashKpis(d), grid);
    kpis->setObjectName(QStringLiteral("cycleDashKpis"));
    // Without a current week there is no hero, and the figures take the whole row. Both forms pass
    // index 0, so the row keeps its turn in the entrance.
    if (const DashWeek *week = d.currentWeek()) {
        auto *hero = cycleDashCard(cycledashglyph::Target, QStringLiteral("Pulso da semana"), gold,
                                   cddHeroBody(*week, d.streak, firstAppearance), cycleDashWeekSubtitle(*week), true);
        col->addWidget(new CddRow(new MatchedHeightRow({hero, kpis}, {5, 6}, gap), 0));
    } else {
        col->addWidget(new CddRow(kpis, 0));
    }

    // The panel is a child of the view and not of the scrolled content, so it stays put while the
    // rows scroll. Its close callback reads m_panel only when it runs, after the assignment is
    // done.
    m_panel = new DashDetailPanel([this] { m_panel->setDetail(std::nullopt); }, this);
    // DashDetail holds values of its own, so what the panel shows doesn't depend on the record the
    // chart passed in.
    auto openWeek = [this](const DashWeek &w) { m_panel->setDetail(DashDetail::week(w)); };
    auto openDay = [this](const DashDay &day) { m_panel->setDetail(DashDetail::day(day)); };
    auto openSubject = [this](const DashSubject &s) { m_panel->setDetail(DashDetail::subject(s)); };
    // Copied out because the lambda outlives the actions parameter. It is tested before the call,
    // since an empty std::function throws when called.
    auto toggle = actions.toggleGroup;
    auto onGroup = [toggle](const DashGroup &g) {
        if (toggle)
            toggle(g.groupId);
    };

    // Row 2: consistency, full width.
    col->addWidget(new CddRow(cycleDashCard(cycledashglyph::CalendarDays, QStringLiteral("Consistência"), green,
                                                 new ConsistencyHeatmap(d.days, d.rangeFrom, d.today, true, openDay),
                                                 counted(d.summary.activeDays, QStringLiteral("dia"), QStringLiteral("dias")) + QStringLiteral(" com estudo · clique num dia"),
                                                 true),
                                   1));

    // Row 3: target against time (3, or all of it) and the pace card (2).
    auto *adherence = cycleDashCard(cycledashglyph::Columns, QStringLiteral("Meta x realizado"), gold,
                                    new AdherenceChart(d.weeks, true, openWeek),
                                    QStringLiteral("clique numa semana · role para dar zoom"), true, 200);
    // With no deadline to show, the week chart has the row to itself and keeps the same turn, 2.
    if (const DashPace *pace = d.nearestDeadline()) {
        auto *paceCard = cycleDashCard(cycledashglyph::Hourglass, QStringLiteral("Corrida contra o prazo"), dashPaceColor(*pace),
                                       new PaceCard(*pace), pace->label, true, 200);
        col->addWidget(new CddRow(new MatchedHeightRow({adherence, paceCard}, {3, 2}, gap), 2));
    } else {
        col->addWidget(new CddRow(adherence, 2));
    }

    // Row 4: groups (3), weekday rhythm (3), subjects (4).
    auto *groups = cycleDashCard(cycledashglyph::Groups, QStringLiteral("Por grupo"), purple, new GroupRadialChart(d.groups, onGroup),
                                 QStringLiteral("cada anel é a meta do grupo"), true, 180);
    auto *clock = cycleDashCard(cycledashglyph::Clock, QStringLiteral("Ritmo da semana"), purple, new WeekdayClock(d.weekday),
                                QStringLiteral("média por dia ativo"), true, 180);
    auto *subjects = cycleDashCard(cycledashglyph::BookOpen, QStringLiteral("Por matéria"), purple,
                                   new SubjectRanking(d.subjects, SubjectRanking::kWideLimit, openSubject),
                                   QStringLiteral("barra = tempo · traço dourado = meta"), true, 180);
    col->addWidget(new CddRow(new MatchedHeightRow({groups, clock, subjects}, {3, 3, 4}, gap), 3));

    // Row 5: how the time splits above the most invested topics (4); what needs attention (3).
    auto *intents = cycleDashCard(cycledashglyph::Layers, QStringLiteral("Como você estuda"), blue, new IntentSplit(d.intents),
                                  QStringLiteral("tempo por intenção do bloco"), true, 120);
    auto *top = cycleDashCard(cycledashglyph::BookOpenText, QStringLiteral("Onde você mais investiu"), gold, new TopTopicsList(d.top),
                              QStringLiteral("tempo acumulado desde o começo"), true, 120);
    auto *neglected = cycleDashCard(cycledashglyph::Sparkles, QStringLiteral("Precisa de atenção"), ui::color::Warning.color(),
                                    new NeglectedTopicsList(d.neglected, actions.openCycle),
                                    QStringLiteral("com meta esta semana e pouco tempo"), true, 260);
    // The two cards on the left form one cell, so their column as a whole is matched in height
    // with the attention card.
    col->addWidget(new CddRow(new MatchedHeightRow({cddColumn({intents, top}, gap), neglected}, {4, 3}, gap), 4));
    // On a window taller than the rows this stretch takes the rest, so they aren't pulled apart.
    col->addStretch(1);

    auto *shell = new ContentShell(content, ContentShell::kMaxContentWidth);
    m_scroll = shell->scrollArea();
    // Window and Base are both set, and on the viewport too, so the page colour shows whichever of
    // the two roles fills the area.
    QPalette dark = m_scroll->palette();
    dark.setColor(QPalette::Window, ui::color::PageBackground.color());
    dark.setColor(QPalette::Base, ui::color::PageBackground.color());
    m_scroll->setPalette(dark);
    m_scroll->viewport()->setPalette(dark);
    // QScrollArea::setWidget turns this on for the widget it takes, so it is turned off only after
    // the shell exists; the gaps between the cards then let the page colour through.
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(shell);
    // No layout manages the panel, so it gets its first size by hand. raise puts it above the
    // shell, which became a child of the view later and would cover it.
    m_panel->setGeometry(rect());
    m_panel->raise();
}

} // namespace kelvra

#include "moc_dashboard_desktop_view.cpp"
