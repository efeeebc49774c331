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
#include "platform/async/async.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kMySimSlide = 24;

QCoro::Task<> mySimForcedLoad(QPointer<SimulationHistoryController> ctrl, QString roomId)
{
    if (ctrl)
        co_await ctrl->loadRoom(std::move(roomId), true);
}

QScrollArea *mySimScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    ui::enableBouncingScroll(scroll);
    // Always draggable: the list bounces and refreshes even when shorter than the page.
    QScroller *scroller = QScroller::scroller(scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    return scroll;
}

// One column of blocks, a gap before all but the first, entering from firstIndex on.
QWidget *mySimColumn(const QList<QWidget *> &blocks, int firstIndex)
{
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < blocks.size(); ++i) {
        if (i > 0)
            col->addWidget(new StatsGap);
        col->addWidget(new SimEntrance(blocks.at(i), firstIndex + i, kMySimSlide));
    }
    col->addStretch(1);
    // The share of the row decides the width, never the content.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return column;
}

} // namespace

HistoryMySimTab::HistoryMySimTab(SimulationHistoryController *controller, QString roomId, bool isSolo, QWidget *parent)
    : QWidget(parent), m_ctrl(controller), m_roomId(std::move(roomId)), m_isSolo(isSolo)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_ctrl)
        connect(m_ctrl, &SimulationHistoryController::changed, this, &HistoryMySimTab::onChanged);
    setAccessibleName(QStringLiteral("Meu desempenho"));
    rebuild(Shows::loading);
}

HistoryMySimTab::~HistoryMySimTab() = default;

QScrollArea *HistoryMySimTab::scroll() const
{
    return m_scroll;
}

ui::PullToRefresh *HistoryMySimTab::pull() const
{
    return m_pull;
}

double HistoryMySimTab::windowWidth() const
{
    return window() ? window()->width() : width();
}

HistoryMySimTab::Shows HistoryMySimTab::wanted() const
{
    if (!m_ctrl)
        return Shows::loading;
    switch (m_ctrl->roomState()) {
    case HistoryLoadState::idle:
    case HistoryLoadState::loading: return Shows::loading;
    case HistoryLoadState::error: return Shows::error;
    case HistoryLoadState::loaded: break;
    }
    if (!m_ctrl->roomStats())
        return Shows::loading;
    if (!m_ctrl->roomStats()->myResult)
        return Shows::empty;
    return windowWidth() >= kDesktopFrom ? Shows::desktop : Shows::mobile;
}

void HistoryMySimTab::onChanged()
{
    // The layout and the sizes follow the window: a tab not shown yet (the solo page is
    // made before it is placed) keeps the loading page until its first show.
    if (!m_asked)
        return;
    const Shows next = wanted();
    // A state already on show is kept with its scroll position and finished entrances;
    // new statistics always pass through the loading state, which rebuilds.
    if (m_built == next)
        return;
    rebuild(next);
}

void HistoryMySimTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_asked)
        return;
    m_asked = true;
    onChanged();
    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        if (m_ctrl)
            fireAndForget(m_ctrl->loadRoom(m_roomId), "my simulation tab");
    });
}

void HistoryMySimTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built == Shows::mobile || m_built == Shows::desktop)
        onChanged();
}

void HistoryMySimTab::rebuild(Shows shows)
{
    m_shows = shows;
    m_built = shows;
    ++m_builds;
    if (m_body)
        m_body->deleteLater();
    m_scroll = nullptr;
    m_pull = nullptr;
    m_left = nullptr;
    m_right = nullptr;
    m_blocks.clear();
    stats::ScaleScope scope(windowWidth());
    switch (shows) {
    case Shows::loading: m_body = new HistoryLoadingView; break;
    case Shows::error: {
        const std::optional<QString> error = m_ctrl ? m_ctrl->roomError() : std::nullopt;
        const QPointer<SimulationHistoryController> ctrl = m_ctrl;
        const QString room = m_roomId;
        m_body = new HistoryErrorView(error.value_or(kUnknownError), [ctrl, room] {
            if (ctrl)
                fireAndForget(ctrl->retryRoom(room), "my simulation retry");
        });
        break;
    }
    case Shows::empty: m_body = new HistoryEmptyView(kNoResultTitle, kNoResultMessage); break;
    case Shows::mobile:
    case Shows::desktop: m_body = buildLoaded(shows == Shows::desktop); break;
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body);
    // A widget added to a visible parent shows only on a later turn of the event loop;
    // the new state shows with the change that made it.
    m_body->show();
}

QWidget *HistoryMySimTab::buildLoaded(bool desktop)
{
    const RoomStats &stats = *m_ctrl->roomStats();
    const MySimView view(stats, m_ctrl->soloInsights());
    const QList<QWidget *> extra = m_isSolo ? soloRoomBlocks(stats) : QList<QWidget *>{};
    const Responsive rs = stats::rs(this);
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    auto *content = new QWidget;
    const auto keep = [this](const QList<QWidget *> &blocks) {
        for (QWidget *w : blocks)
            m_blocks << w;
    };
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
        auto *outer = new QHBoxLayout(content);
        outer->setContentsMargins(pad, pad, pad, pad);
        outer->setSpacing(0);
        auto *inner = new QWidget;
        inner->setMaximumWidth(kContentMax);
        auto *page = new QVBoxLayout(inner);
        page->setContentsMargins(0, 0, 0, 0);
        page->setSpacing(0);
        auto *hero = new MySimHero(view);
        auto *metrics = new MySimMetrics(view);
        page->addWidget(new SimEntrance(hero, 0, kMySimSlide));
        page->addWidget(new StatsGap);
        page->addWidget(new SimEntrance(metrics, 1, kMySimSlide));
        page->addWidget(new StatsGap);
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
        m_left = mySimColumn(left, 2);
        m_right = mySimColumn(right, 3);
        row->addWidget(m_left, kLeftShare, Qt::AlignTop);
        row->addWidget(m_right, kRightShare, Qt::AlignTop);
        page->addLayout(row);
        page->addStretch(1);
        outer->addStretch(0);
        outer->addWidget(inner, 1);
        outer->addStretch(0);
        keep({hero, metrics});
        keep(left);
        keep(right);
    }
    QScrollArea *scroll = mySimScroll(content);
    m_scroll = scroll;
    const QPointer<SimulationHistoryController> ctrl = m_ctrl;
    const QString room = m_roomId;
    m_pull = ui::PullToRefresh::attach(scroll, [ctrl, room] { return mySimForcedLoad(ctrl, room); });
    return scroll;
}

} // namespace kelvra

#include "moc_history_my_sim_tab.cpp"
