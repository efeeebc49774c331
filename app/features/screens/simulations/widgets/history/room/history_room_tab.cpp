#include "features/screens/simulations/widgets/history/room/history_room_tab.h"

#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_podium.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_standings.h"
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
constexpr int kRoomTabSlide = 24;
constexpr int kRoomTabMainShare = 7;
constexpr int kRoomTabSideShare = 4;

QCoro::Task<> roomTabForcedLoad(QPointer<SimulationHistoryController> ctrl, QString roomId)
{
    if (ctrl)
        co_await ctrl->loadRoom(std::move(roomId), true);
}

QScrollArea *roomTabScroll(QWidget *content)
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

} // namespace

QList<QWidget *> roomBlocks(const RoomStats &stats, bool isRoom)
{
    QList<QWidget *> out;
    out << new RoomHeaderCard(stats.room);
    if (isRoom && stats.leaderboard.size() > 1)
        out << new RoomPodium(stats.leaderboard);
    if (!stats.questionStats.isEmpty())
        out << new RoomQuestionRundown(stats.questionStats, stats.myAnswers);
    if (isRoom && !stats.myAnswers.isEmpty() && !stats.questionStats.isEmpty())
        out << new RoomHeadToHead(stats.myAnswers, stats.questionStats);
    if (!stats.gabarito.isEmpty())
        out << new RoomAnswerKey(stats.gabarito, stats.myAnswers);
    return out;
}

QList<QWidget *> soloRoomBlocks(const RoomStats &stats)
{
    return roomBlocks(stats, false);
}

HistoryRoomTab::HistoryRoomTab(SimulationHistoryController *controller, QString roomId, QWidget *parent)
    : QWidget(parent), m_ctrl(controller), m_roomId(std::move(roomId))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_ctrl)
        connect(m_ctrl, &SimulationHistoryController::changed, this, &HistoryRoomTab::onChanged);
    setAccessibleName(QStringLiteral("Sala"));
    onChanged();
}

HistoryRoomTab::~HistoryRoomTab() = default;

ui::PullToRefresh *HistoryRoomTab::pull() const
{
    return m_pull;
}

QScrollArea *HistoryRoomTab::scroll() const
{
    return m_scroll;
}

double HistoryRoomTab::windowWidth() const
{
    return window() ? window()->width() : width();
}

HistoryRoomTab::Shows HistoryRoomTab::wanted() const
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
    return windowWidth() >= kDesktopFrom ? Shows::desktop : Shows::mobile;
}

void HistoryRoomTab::onChanged()
{
    const Shows next = wanted();
    // The same state is kept as it stands: its scroll position and finished entrances
    // survive notifications that change nothing here. New statistics always come
    // through the loading state, which rebuilds.
    if (m_built == next)
        return;
    rebuild(next);
}

void HistoryRoomTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_asked)
        return;
    m_asked = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        if (m_ctrl)
            fireAndForget(m_ctrl->loadRoom(m_roomId), "room tab");
    });
}

void HistoryRoomTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built == Shows::mobile || m_built == Shows::desktop)
        onChanged();
}

void HistoryRoomTab::rebuild(Shows shows)
{
    m_shows = shows;
    m_built = shows;
    ++m_builds;
    if (m_body)
        m_body->deleteLater();
    m_scroll = nullptr;
    m_pull = nullptr;
    m_main = nullptr;
    m_side = nullptr;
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
                fireAndForget(ctrl->retryRoom(room), "room tab retry");
        });
        break;
    }
    case Shows::mobile:
    case Shows::desktop: m_body = buildLoaded(*m_ctrl->roomStats(), shows == Shows::desktop); break;
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(m_body);
    // A widget added to a visible parent shows only on a later turn of the event loop;
    // the new state shows with the change that made it.
    m_body->show();
}

QWidget *HistoryRoomTab::buildLoaded(const RoomStats &stats, bool desktop)
{
    const Responsive rs = stats::rs(this);
    auto *content = new QWidget;
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    const QList<QWidget *> blocks = roomBlocks(stats, true);
    if (!desktop) {
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(pad, pad, pad, pad);
        col->setSpacing(0);
        QList<QWidget *> all = blocks;
        if (!stats.leaderboard.isEmpty())
            all << new RoomStandings(stats.leaderboard);
        for (int i = 0; i < all.size(); ++i) {
            if (i > 0)
                col->addWidget(new StatsGap);
            col->addWidget(new SimEntrance(all.at(i), i, kRoomTabSlide));
            m_blocks << all.at(i);
        }
        col->addStretch(1);
        m_main = content;
    } else {
        auto *outer = new QHBoxLayout(content);
        outer->setContentsMargins(pad, pad, pad, pad);
        outer->setSpacing(0);
        auto *inner = new QWidget;
        inner->setMaximumWidth(kContentMax);
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(rs.space(ui::space::GapSection)));
        auto *main = new QWidget;
        auto *col = new QVBoxLayout(main);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        for (int i = 0; i < blocks.size(); ++i) {
            if (i > 0)
                col->addWidget(new StatsGap);
            col->addWidget(new SimEntrance(blocks.at(i), i, kRoomTabSlide));
            m_blocks << blocks.at(i);
        }
        col->addStretch(1);
        m_main = main;
        if (stats.leaderboard.isEmpty()) {
            row->addWidget(main, 1, Qt::AlignTop);
        } else {
            row->addWidget(main, kRoomTabMainShare, Qt::AlignTop);
            auto *side = new QWidget;
            auto *sideCol = new QVBoxLayout(side);
            sideCol->setContentsMargins(0, 0, 0, 0);
            auto *standings = new RoomStandings(stats.leaderboard);
            sideCol->addWidget(new SimEntrance(standings, 1, 0, kRoomTabSlide));
            sideCol->addStretch(1);
            row->addWidget(side, kRoomTabSideShare, Qt::AlignTop);
            m_side = side;
            m_blocks << standings;
        }
        outer->addStretch(0);
        outer->addWidget(inner, 1);
        outer->addStretch(0);
    }
    QScrollArea *scroll = roomTabScroll(content);
    m_scroll = scroll;
    const QPointer<SimulationHistoryController> ctrl = m_ctrl;
    const QString room = m_roomId;
    m_pull = ui::PullToRefresh::attach(scroll, [ctrl, room] { return roomTabForcedLoad(ctrl, room); });
    return scroll;
}

} // namespace kelvra

#include "moc_history_room_tab.cpp"
