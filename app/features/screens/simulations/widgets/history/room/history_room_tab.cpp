/*
 * Turns a room's loaded figures into the widgets of the tab. roomBlocks chooses the blocks and
 * their order, and buildLoaded arranges them either as one padded column or as a main column with
 * the standings beside it, wrapping each block for its entrance. The standings are added in
 * buildLoaded because their place depends on the layout. The bare blocks and the columns are
 * recorded in members, which clearLoaded empties so that another build starts from nothing.
 */
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"

#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_podium.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_standings.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kRoomTabSlide = 24;
constexpr int kRoomTabMainShare = 7;
constexpr int kRoomTabSideShare = 4;

} // namespace

// The widgets are created without a parent, so the caller has to put them in a layout or delete
// them. A block whose data is missing is left out rather than shown empty, so positions in the
// list shift: with question figures alone, the rundown directly follows the header.
QList<QWidget *> roomBlocks(const RoomStats &stats, bool isRoom)
{
    QList<QWidget *> out;
    out << new RoomHeaderCard(stats.room);
    // A leaderboard of one gives no podium, though buildLoaded still adds its standings.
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
    : HistoryRoomStatsTab(controller, std::move(roomId), Rules{.beforeShow = BeforeShow::follows, .bodyStretch = 0},
                          LoadNames{.load = "room tab", .retry = "room tab retry"}, parent)
{
    setAccessibleName(QStringLiteral("Sala"));
    // Called from this body, where virtual calls already reach this class's overrides; from the
    // base constructor they would not.
    onChanged();
}

HistoryRoomTab::~HistoryRoomTab() = default;

HistoryStateTab::Shows HistoryRoomTab::loadedForm(const RoomStats &) const
{
    return formFor(true);
}

// Only forgets the widgets; nothing is deleted here. buildLoaded appends to m_blocks, so without
// the clear the blocks of two builds would pile up.
void HistoryRoomTab::clearLoaded()
{
    m_main = nullptr;
    m_side = nullptr;
    m_blocks.clear();
}

QWidget *HistoryRoomTab::buildLoaded(bool desktop)
{
    // Dereferenced unchecked, so the controller must hold the room's figures before this runs.
    const RoomStats &stats = *controller()->roomStats();
    const Responsive rs = stats::rs(this);
    QWidget *content = nullptr;
    const int pad = int(rs.space(desktop ? ui::space::GapSection : ui::space::GapLarge));
    const QList<QWidget *> blocks = roomBlocks(stats, true);
    if (!desktop) {
        content = new QWidget;
        auto *col = new QVBoxLayout(content);
        col->setContentsMargins(pad, pad, pad, pad);
        // No layout spacing, because StatsGap widgets stand between the blocks and the two would
        // add up.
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
        auto *inner = new QWidget;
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
            // Stretch factors: of 1100 to share, 700 goes to the main column and 400 to the
            // standings, as far as minimum sizes allow.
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
        content = centred(inner, pad);
    }
    return scrolled(content);
}

} // namespace kelvra

#include "moc_history_room_tab.cpp"
