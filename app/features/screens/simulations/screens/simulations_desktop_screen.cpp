/*
 * Keeps six section layouts for the whole life of the body and refills them from the controller,
 * so a rebuild changes what is inside a section but not the frame around it. The constructor puts
 * the sections in the inherited column, hands that column to the scroll and ends in follow, which
 * leads to build through the base's rebuild. In build, the hero and the running simulations are
 * skipped while their data is unchanged, the mode shortcuts are made again only for a new scale,
 * and the history and side sections move their kept widgets into fresh surroundings. The box is
 * measured last, because the scroll does not size it by itself.
 */
#include "features/screens/simulations/screens/simulations_desktop_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/skeleton_box.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/widgets/home/sim_evolution_panel.h"
#include "features/screens/simulations/widgets/home/sim_history_row_desktop.h"
#include "features/screens/simulations/widgets/home/sim_history_states.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_hub_blocks.h"
#include "features/screens/simulations/widgets/home/sim_hub_hero.h"
#include "features/screens/simulations/widgets/home/sim_link_button.h"
#include "features/screens/simulations/widgets/home/sim_mode_shortcuts.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_tile.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/async/async.h"
#include "platform/ui/busy_ring.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kDeskOngoingGlyph = 57666;
constexpr char32_t kDeskModesGlyph = 57599;
constexpr char32_t kDeskHistoryGlyph = 57845;
constexpr int kHubDeskSpinner = 20;

int hubDeskPx(qreal v)
{
    return int(std::lround(v));
}

// The layout starts without a parent and belongs to whichever layout or holder it is put into. Its
// margins are zero so that the gaps around a section come from the enclosing layout's spacing and
// are not added twice.
QVBoxLayout *deskSection()
{
    auto *l = new QVBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

// A block in a holder with its own layout, entering at a step.
QWidget *deskEntering(QLayout *content, int step)
{
    auto *holder = new QWidget;
    holder->setLayout(content);
    return new SimEntrance(holder, step);
}

// `_Message`: the icon, the grey centred text and a link, in the history panel.
QWidget *deskMessage(const Responsive &r, bool error, const QString &text, const QString &link, std::function<void()> action)
{
    return new SimHistoryMessage(r, error, text, link, std::move(action));
}

} // namespace

// The sections, m_columns, m_sideColumn and the placed box must all exist before follow, since
// follow asks for a rebuild and build and fitBox use them unchecked. The body is not visible yet
// at this point, so that first request only marks it stale and the real build comes with the first
// show event.
SimulationsDesktopScreen::SimulationsDesktopScreen(SimulationsHomeController *controller, QWidget *parent)
    : SimulationsHubBody(controller, parent)
{
    auto *col = static_cast<QVBoxLayout *>(m_column->layout());
    m_hero = deskSection();
    m_invites = deskSection();
    m_modes = deskSection();
    m_ongoing = deskSection();
    m_history = deskSection();
    m_side = deskSection();
    col->addWidget(deskEntering(m_hero, 0));
    // The invites go in as a bare layout with no entrance, which is why steps 0, 1 and 2 pass them
    // over.
    col->addLayout(m_invites);
    col->addWidget(deskEntering(m_modes, 1));
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    auto *main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(m_ongoing);
    main->addLayout(m_history);
    main->addStretch(1);
    columns->addLayout(main, 1);
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("SimHubSideColumn"));
    side->setLayout(m_side);
    // Aligned to the top, the side column keeps its own height instead of being stretched to match
    // a long history beside it.
    columns->addWidget(side, 0, Qt::AlignTop);
    m_columns = columns;
    m_sideColumn = side;
    col->addWidget(deskEntering(columns, 2));
    col->addStretch(1);
    placeColumn(new CenteredBox(m_column, [] { return double(kMaxWidth); }));
    follow();
}

SimulationsDesktopScreen::~SimulationsDesktopScreen() = default;

SimEvolutionPanel *SimulationsDesktopScreen::evolutionPanel() const
{
    return m_evolution;
}

// The column's height is asked for at the width it will really get, since wrapped text needs more
// lines in less room. With a viewport 1500 wide the column is measured at 1240 while the box takes
// the full 1500; with 1000, both use 1000. The box is never shorter than the viewport, so a short
// page still fills it.
void SimulationsDesktopScreen::fitBox()
{
    const int width = m_scroll->viewport()->width();
    const int columnWidth = std::min(width, kMaxWidth);
    const int height = m_column->layout()->hasHeightForWidth() ? m_column->layout()->totalHeightForWidth(columnWidth)
                                                               : m_column->sizeHint().height();
    m_box->resize(width, std::max(m_scroll->viewport()->height(), height));
}

// The side width has to be set before the base handler runs, because that handler measures the
// column through fitBox. A body 1199 wide gets the 320 side column and one 1200 wide gets the 380
// one.
void SimulationsDesktopScreen::resizeEvent(QResizeEvent *event)
{
    m_sideColumn->setFixedWidth(width() >= kFullSideFrom ? kSideWidth : kNarrowSideWidth);
    SimulationsHubBody::resizeEvent(event);
}

// findChildren can still return rows that wait for their deferred deletion, so a row counts only
// if m_rows holds that very widget for its id. The hash has no order of its own; sorting by y,
// which works because the current rows share one parent, gives them from top to bottom.
QList<SimHistoryRowDesktop *> SimulationsDesktopScreen::rows() const
{
    QList<SimHistoryRowDesktop *> out;
    for (SimHistoryRowDesktop *row : m_column->findChildren<SimHistoryRowDesktop *>())
        if (m_rows.value(row->item().id) == row)
            out << row;
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    return out;
}

void SimulationsDesktopScreen::build()
{
    const int bucket = scaleBucket();
    // The built bucket starts at -1, which no scale yields, so the first build also comes through
    // here and makes the mode shortcuts for the first time.
    if (bucket != builtBucket()) {
        // Sizes follow the window's scale: nothing built for another one is kept.
        setBuiltBucket(bucket);
        for (const auto &row : std::as_const(m_rows))
            if (row)
                row->deleteLater();
        m_rows.clear();
        if (m_evolution)
            m_evolution->deleteLater();
        // deleteLater leaves the QPointer set until the event loop runs, so it is cleared by hand;
        // otherwise rebuildSide would go on using the old panel.
        m_evolution = nullptr;
        m_weeklySlot.forget();
        forgetHero();
        // No list gives this signature: an empty one joins to an empty string and every item adds
        // colons. rebuildOngoing therefore cannot take its early return, whatever the controller
        // holds.
        m_ongoingSignature = QStringLiteral("-");
        rebuildModes();
    }
    const Responsive r(this);
    auto *col = static_cast<QVBoxLayout *>(m_column->layout());
    const int side = hubDeskPx(r.space(ui::space::Px20));
    col->setContentsMargins(side, hubDeskPx(r.space(ui::space::GapLarge)), side, hubDeskPx(r.space(ui::space::Px48)));
    col->setSpacing(hubDeskPx(r.space(ui::space::GapSection)));
    m_columns->setSpacing(hubDeskPx(r.space(ui::space::GapSection)));
    // Narrow desktop windows keep room for the history table's title column.
    m_sideColumn->setFixedWidth(width() >= kFullSideFrom ? kSideWidth : kNarrowSideWidth);
    rebuildHero();
    rebuildInvites();
    rebuildOngoing();
    rebuildHistory();
    rebuildSide();
    // The column's own layout request arrives later through the event loop; measuring here gives
    // the box its new height at once.
    fitBox();
}

// takeHeroStats records the statistics as built when it returns true, so the hero has to be made
// right after it. Asking a second time in the same build would answer false.
void SimulationsDesktopScreen::rebuildHero()
{
    if (!takeHeroStats())
        return;
    clearLayout(m_hero, {});
    m_hero->addWidget(new SimHubHeroDesktop(Responsive(this), heroStats()));
}

void SimulationsDesktopScreen::rebuildInvites()
{
    clearLayout(m_invites, {});
    m_invites->setSpacing(hubDeskPx(Responsive(this).space(ui::space::Px10)));
    for (QWidget *card : simHubInviteCards(Responsive(this), m_ctrl, this))
        m_invites->addWidget(card);
}

// Nothing here comes from the controller, so a notification alone does not remake the shortcuts;
// build calls this when the scale changes.
void SimulationsDesktopScreen::rebuildModes()
{
    const Responsive r(this);
    clearLayout(m_modes, {});
    m_modes->setSpacing(hubDeskPx(r.space(ui::space::Px14)));
    m_modes->addWidget(new SimSectionHeader(r, {.title = QStringLiteral("Comece por um modo"),
                                                .subtitle = QStringLiteral("A criação já abre com ele escolhido."),
                                                .icon = {kDeskModesGlyph},
                                                .color = simhome::LinkPurple.color()}));
    m_modes->addWidget(new SimModeShortcutsRow(r));
}

// The signature decides whether the tiles are made again: id, status, own answers and member count
// of each item, in list order. An item "a" with status "s", no answer count and 4 members gives
// "a:s:-1:4". The -1 keeps a missing count apart from a real 0, and a mere change of order also
// counts as a change.
void SimulationsDesktopScreen::rebuildOngoing()
{
    const QList<SimulationListItem> &items = m_ctrl->ongoing();
    QStringList parts;
    for (const SimulationListItem &item : items)
        parts << item.id + u':' + item.status + u':' + QString::number(item.myAnswered.value_or(-1)) + u':'
                     + QString::number(item.roomMembersCount.value_or(-1));
    const QString signature = parts.join(u'|');
    if (signature == m_ongoingSignature)
        return;
    m_ongoingSignature = signature;
    const Responsive r(this);
    clearLayout(m_ongoing, {});
    m_ongoing->setSpacing(hubDeskPx(r.space(ui::space::Gap)));
    if (items.isEmpty())
        return;
    m_ongoing->addWidget(new SimSectionHeader(r, {.title = QStringLiteral("Rolando agora"),
                                                 .count = int(items.size()),
                                                 .icon = {kDeskOngoingGlyph},
                                                 .color = simhome::Gold.color()}));
    for (const SimulationListItem &item : items)
        m_ongoing->addWidget(new SimOngoingTile(r, item, false));
    // The gap below belongs to this section, so it goes away together with the tiles when nothing
    // is running.
    m_ongoing->addSpacing(hubDeskPx(r.space(ui::space::GapSection)));
}

// Rows are matched to the finished items by id: a known id reuses its widget, a new one gets a new
// row, and rows whose item is gone are deleted. The panel around them is made anew each time. An
// error drops all the rows, even when finished items are still loaded, because the message takes
// the table's place.
void SimulationsDesktopScreen::rebuildHistory()
{
    const Responsive r(this);
    const QList<SimulationListItem> &finished = m_ctrl->finished();
    // The callbacks below can run after the controller is gone, so they hold this guarded pointer
    // and check it, or leave the check to forcedLoad.
    const QPointer<SimulationsHomeController> ctrl = m_ctrl;
    const bool showRows = !m_ctrl->error() && !finished.isEmpty();
    QList<QWidget *> keep;
    QList<QWidget *> order;
    QHash<QString, QPointer<SimHistoryRowDesktop>> rows;
    if (showRows) {
        for (const SimulationListItem &item : finished) {
            QPointer<SimHistoryRowDesktop> row = m_rows.value(item.id);
            if (!row)
                row = new SimHistoryRowDesktop(r, item, [ctrl, item] {
                    if (ctrl)
                        ctrl->removeFinished(item);
                });
            else
                keep << row;
            rows.insert(item.id, row);
            order << row;
        }
    }
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.value() && !order.contains(it.value()))
            it.value()->deleteLater();
    m_rows = rows;
    // The rows are kept: they leave their old panel before it goes.
    for (QWidget *row : order)
        row->setParent(nullptr);
    clearLayout(m_history, {});
    // The old link sits in the panel that clearLayout has just given up for deletion, so the raw
    // pointer must not outlive this point; moreLink answers null until a new link is made.
    m_more = nullptr;
    m_moreSpinner = false;

    auto *holder = new QWidget;
    auto *body = new QVBoxLayout(holder);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(hubDeskPx(r.space(ui::space::GapSmall)));
    SimSectionHeaderSpec header{.title = QStringLiteral("Histórico"),
                                .count = int(m_ctrl->finishedTotal()),
                                .icon = {kDeskHistoryGlyph},
                                .color = simhome::ScoreGood.color()};
    if (!finished.isEmpty()) {
        header.actionLabel = QStringLiteral("Ver análise geral");
        header.onAction = [this] { fireAndForget(SimHomeActions::dashboard(this), "hub dashboard"); };
    }
    body->addWidget(new SimSectionHeader(r, std::move(header)));
    body->addSpacing(hubDeskPx(r.space(ui::space::GapSmall)));

    // The order of the cases matters. Skeletons show only while there is nothing to list, so a
    // reload over existing rows leaves them in place; an error comes before the empty message,
    // which would otherwise claim that nothing was finished.
    if (m_ctrl->loading() && finished.isEmpty()) {
        for (int i = 0; i < kSkeletonRows; ++i)
            body->addWidget(new SkeletonBox(std::nullopt, hubDeskPx(r.space(kRowHeight)), ui::radius::Card));
    } else if (const auto &error = m_ctrl->error()) {
        body->addWidget(deskMessage(r, true, *error, QStringLiteral("Tentar de novo"),
                                    [ctrl] { fireAndForget(forcedLoad(ctrl), "hub retry"); }));
    } else if (finished.isEmpty()) {
        body->addWidget(deskMessage(r, false,
                                    QStringLiteral("Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui com a nota e a medalha."),
                                    QStringLiteral("Fazer o primeiro"), [this] { SimHomeActions::newSimulation(this); }));
    } else {
        body->addWidget(new SimHistoryHeaderDesktop(r));
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, simhome::PanelBorder.color());
        divider->setPalette(pal);
        body->addWidget(divider);
        auto *list = new QVBoxLayout;
        list->setSpacing(0);
        for (QWidget *row : order) {
            list->addWidget(row);
            // Taking a kept row's parent away hid it, and being added to a layout does not undo
            // that by itself, hence the explicit show.
            row->show();
        }
        body->addLayout(list);
        if (m_ctrl->hasMoreFinished()) {
            // The spinner stands in for the link while a page is on its way, so the link cannot
            // ask for a second one meanwhile.
            if (m_ctrl->loadingMore()) {
                m_moreSpinner = true;
                auto *spin = new ui::BusyRing(hubDeskPx(r.icon(kHubDeskSpinner)), {.color = simhome::LinkPurple.color()});
                spin->setAccessibleName(QStringLiteral("Carregando mais"));
                body->addWidget(spin, 0, Qt::AlignHCenter);
            } else {
                // Counts what is still to be fetched, not the size of the next page: 37 finished
                // in total with 10 loaded reads "Mostrar mais (27)".
                const qint64 left = m_ctrl->finishedTotal() - m_ctrl->finished().size();
                m_more = new SimLinkButton(r, QStringLiteral("Mostrar mais (%1)").arg(left),
                                           [ctrl] {
                                               if (ctrl)
                                                   fireAndForget(ctrl->loadMoreFinished(), "hub more");
                                           },
                                           simhome::LinkPurple.color());
                m_more->setAccessibleName(m_more->label());
                body->addWidget(m_more, 0, Qt::AlignHCenter);
            }
        }
    }
    const int pad = hubDeskPx(r.space(ui::space::Px16));
    m_history->addWidget(new SimPanel(holder, QMargins(pad, pad, pad, pad)));
}

void SimulationsDesktopScreen::rebuildSide()
{
    const Responsive r(this);
    // The evolution panel stays; the weekly section is made again.
    if (m_evolution)
        m_evolution->setParent(nullptr);
    // The weekly widget on show is remembered before section can replace it, and is spared by
    // clearLayout. It is deleted below only if the slot has moved on to another widget or to none;
    // otherwise the same one goes back into the layout.
    QWidget *shown = m_weeklySlot.current();
    clearLayout(m_side, {shown});
    m_side->setSpacing(hubDeskPx(r.space(ui::space::GapSection)));
    if (QWidget *weekly = m_weeklySlot.section(r, m_ctrl, this)) {
        m_side->addWidget(weekly);
        weekly->show();
    }
    if (shown && shown != m_weeklySlot.current()) {
        shown->hide();
        shown->deleteLater();
    }
    if (!m_evolution)
        m_evolution = new SimEvolutionPanel(r, m_ctrl->stats());
    else
        m_evolution->setStats(r, m_ctrl->stats());
    m_side->addWidget(m_evolution);
    m_evolution->show();
    // clearLayout also removed the previous stretch, so these do not pile up over rebuilds.
    m_side->addStretch(1);
}

} // namespace kelvra

#include "moc_simulations_desktop_screen.cpp"
