/*
 * Turns one loaded room into the widgets of the student's own attempt. The base class drives the
 * states and calls the overrides here: loadedForm picks between the empty page and the blocks,
 * buildLoaded makes the blocks from a temporary MySimView, and clearLoaded forgets them. Blocks
 * are made without a parent and get one when their entrance wrapper and layout take them in. The
 * tab keeps guarded pointers to the bare blocks and to the two columns.
 */
#include "features/screens/simulations/widgets/history/my_sim/history_my_sim_tab.h"

#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_hero.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_pace.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_review.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_skills.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Slide distance handed to every SimEntrance of this tab, so the list, the top blocks and both
// columns move alike.
constexpr int kMySimSlide = 24;

// One column of blocks, a gap before all but the first, entering from firstIndex on.
QWidget *mySimColumn(const QList<QWidget *> &blocks, int firstIndex)
{
    // Indices go up by one per block: three blocks from firstIndex 2 enter as 2, 3 and 4. An empty
    // list still gives a column, holding just the stretch, so the other column keeps its share of
    // the row.
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < blocks.size(); ++i) {
        if (i > 0)
            col->addWidget(new StatsGap);
        col->addWidget(new SimEntrance(blocks.at(i), firstIndex + i, kMySimSlide));
    }
    // Takes up spare height, so that short columns keep their blocks packed at the top.
    col->addStretch(1);
    // The share of the row decides the width, never the content.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return column;
}

} // namespace

// The closing onChanged() has to run from this constructor and not from the base's: while the base
// is being constructed, virtual calls cannot reach the overrides below and m_isSolo is not set
// yet.
HistoryMySimTab::HistoryMySimTab(SimulationHistoryController *controller, QString roomId, bool isSolo, QWidget *parent)
    : HistoryRoomStatsTab(controller, std::move(roomId), Rules{.beforeShow = BeforeShow::loading, .bodyStretch = 0},
                          LoadNames{.load = "my simulation tab", .retry = "my simulation retry"}, parent),
      m_isSolo(isSolo)
{
    setAccessibleName(QStringLiteral("Meu desempenho"));
    // The layout and the sizes follow the window: a tab not shown yet (the solo page is
    // made before it is placed) keeps the loading page until its first show.
    onChanged();
}

HistoryMySimTab::~HistoryMySimTab() = default;

// Only the presence of the student's own result decides the form; a room with other people's
// results but no myResult does not count as a result here.
HistoryStateTab::Shows HistoryMySimTab::loadedForm(const RoomStats &stats) const
{
    return formFor(static_cast<bool>(stats.myResult));
}

QWidget *HistoryMySimTab::buildEmpty()
{
    return new HistoryEmptyView(kNoResultTitle, kNoResultMessage);
}

// Forgets the widgets without deleting them. Deleted blocks would leave null entries in m_blocks,
// and buildLoaded appends, so without the clear a rebuild would list old entries before the new
// ones. The phone form never sets the columns, so they must be reset here too.
void HistoryMySimTab::clearLoaded()
{
    m_left = nullptr;
    m_right = nullptr;
    m_blocks.clear();
}

QWidget *HistoryMySimTab::buildLoaded(bool desktop)
{
    // Dereferenced unchecked: this may run only while the controller holds the room's stats.
    const RoomStats &stats = *controller()->roomStats();
    // The view lives only for this call, so a block must copy whatever it needs later, as
    // MySimQuestionMap does with its questions.
    const MySimView view(stats, controller()->soloInsights());
    const QList<QWidget *> extra = m_isSolo ? soloRoomBlocks(stats) : QList<QWidget *>{};
    const Responsive rs = stats::rs(this);
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    QWidget *content = nullptr;
    // Records the blocks themselves rather than their SimEntrance wrappers, in the order of the
    // calls.
    const auto keep = [this](const QList<QWidget *> &blocks) {
        for (QWidget *w : blocks)
            m_blocks << w;
    };
    // One list, where the list position is also the entrance index. Skills and the review list
    // come before the pace and map blocks, while the wide form puts them in the right column.
    if (!desktop) {
        QList<QWidget *> all{new MySimHero(view), new MySimMetrics(view)};
        if (!view.skills().isEmpty())
            all << new MySimSkills(view);
        if (!view.reviewList().isEmpty())
            all << new MySimReviewList(view);
        if (view.hasExpectation())
            all << new MySimExpectation(view);
        if (!view.timedQuestions().isEmpty())
            all << new MySimPace(view);
        all << new MySimQuestionMap(view);
        if (view.hasTrend())
            all << new MySimTrend(view);
        all << extra;
        content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(pad, pad, pad, pad);
        col->setSpacing(0);
        for (int i = 0; i < all.size(); ++i) {
            if (i > 0)
                col->addWidget(new StatsGap);
            col->addWidget(new SimEntrance(all.at(i), i, kMySimSlide));
        }
        col->addStretch(1);
        keep(all);
    } else {
        auto *inner = new QWidget;
        auto *page = new QVBoxLayout(inner);
        page->setContentsMargins(0, 0, 0, 0);
        page->setSpacing(0);
        auto *hero = new MySimHero(view);
        auto *metrics = new MySimMetrics(view);
        page->addWidget(new SimEntrance(hero, 0, kMySimSlide));
        page->addWidget(new StatsGap);
        page->addWidget(new SimEntrance(metrics, 1, kMySimSlide));
        page->addWidget(new StatsGap);
        // Each column is collected before it is built, so absent blocks leave neither a gap nor a
        // hole in the entrance order.
        QList<QWidget *> left;
        if (view.hasExpectation())
            left << new MySimExpectation(view);
        if (view.hasTiming())
            left << new MySimPace(view);
        left << new MySimQuestionMap(view);
        left << extra;
        QList<QWidget *> right;
        if (view.hasSkills())
            right << new MySimSkills(view);
        if (!view.reviewList().isEmpty())
            right << new MySimReviewList(view);
        if (view.hasTrend())
            right << new MySimTrend(view);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(rs.space(ui::space::GapSection)));
        // Hero and metrics took 0 and 1. The left column goes on from 2 and the right from 3, so
        // neighbours share the row with indices one apart.
        m_left = mySimColumn(left, 2);
        m_right = mySimColumn(right, 3);
        // With the columns' own width ignored, the stretch factors alone split the row, 6 parts to
        // 5. AlignTop leaves the shorter column at its own height.
        row->addWidget(m_left, kLeftShare, Qt::AlignTop);
        row->addWidget(m_right, kRightShare, Qt::AlignTop);
        page->addLayout(row);
        page->addStretch(1);
        content = centred(inner, pad);
        // These three calls fix the order that blocks() promises, whatever the order of
        // construction above.
        keep({hero, metrics});
        keep(left);
        keep(right);
    }
    return scrolled(content);
}

} // namespace kelvra

#include "moc_history_my_sim_tab.cpp"
