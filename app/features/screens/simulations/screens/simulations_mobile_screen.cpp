#include "features/screens/simulations/screens/simulations_mobile_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/skeleton_box.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/widgets/home/sim_history_row_mobile.h"
#include "features/screens/simulations/widgets/home/sim_history_states.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_hub_blocks.h"
#include "features/screens/simulations/widgets/home/sim_hub_hero.h"
#include "features/screens/simulations/widgets/home/sim_mode_shortcuts.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_tile.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "platform/async/async.h"

#include <QCoreApplication>
#include <algorithm>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kOngoingGlyph = 57666;
constexpr char32_t kHistoryGlyph = 57845;
constexpr char32_t kModesGlyph = 57599;

int hubPx(qreal v)
{
    return int(std::lround(v));
}

// What makes a tile look different: a tile is kept while this stays the same.
QString tileSignature(const SimulationListItem &item)
{
    return QStringList{item.status,
                       QString::number(int(OngoingState::of(item).kind)),
                       QString::number(item.myAnswered.value_or(-1)),
                       QString::number(item.roomMembersCount.value_or(-1)),
                       QString::number(item.totalQuestions),
                       item.displayTitle(),
                       item.roomCode.value_or(QString())}
        .join(QLatin1Char('\x1f'));
}

} // namespace

SimulationsMobileScreen::SimulationsMobileScreen(SimulationsHomeController *controller, QWidget *parent)
    : SimulationsHubBody(controller, parent)
{
    auto *col = static_cast<QVBoxLayout *>(m_column->layout());
    m_hero = new QVBoxLayout;
    m_invites = new QVBoxLayout;
    m_ongoing = new QVBoxLayout;
    m_modes = new QVBoxLayout;
    m_weekly = new QVBoxLayout;
    m_historyHeader = new QVBoxLayout;
    m_history = new QVBoxLayout;
    for (QVBoxLayout *section : {m_hero, m_invites, m_ongoing, m_modes, m_weekly, m_historyHeader, m_history}) {
        section->setContentsMargins(0, 0, 0, 0);
        col->addLayout(section);
    }
    col->addStretch(1);
    placeColumn(new CenteredBox(m_column, [this]() -> double { return m_cap ? double(*m_cap) : 1e9; }));
    QScroller *scroller = QScroller::scroller(m_scroll->viewport());
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Inactive)
            scrollCameToRest();
    });
    QScrollBar *bar = m_scroll->verticalScrollBar();
    connect(bar, &QScrollBar::sliderReleased, this, &SimulationsMobileScreen::scrollCameToRest);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        // A wheel step or a key is a whole movement; drags end on their own signals.
        const bool dragging = bar->isSliderDown() || QScroller::scroller(m_scroll->viewport())->state() != QScroller::Inactive;
        if (!dragging)
            scrollCameToRest();
    });
    follow();
}

SimulationsMobileScreen::~SimulationsMobileScreen() = default;

void SimulationsMobileScreen::fitBox()
{
    const int width = m_scroll->viewport()->width();
    m_box->resize(width, std::max(m_scroll->viewport()->height(), m_column->sizeHint().height()));
}

void SimulationsMobileScreen::setColumnCap(std::optional<int> cap)
{
    if (cap == m_cap)
        return;
    m_cap = cap;
    m_box->setMaxWidth([this]() -> double { return m_cap ? double(*m_cap) : 1e9; });
    // The box places its child on a resize; its own size may not change with the cap.
    QResizeEvent again(m_box->size(), m_box->size());
    QCoreApplication::sendEvent(m_box, &again);
}

QList<SimOngoingTile *> SimulationsMobileScreen::tiles() const
{
    QList<SimOngoingTile *> out;
    for (int i = 0; i < m_ongoing->count(); ++i)
        if (auto *tile = qobject_cast<SimOngoingTile *>(m_ongoing->itemAt(i)->widget()))
            out << tile;
    return out;
}

QList<SimHistoryRowMobile *> SimulationsMobileScreen::rows() const
{
    QList<SimHistoryRowMobile *> out;
    if (!m_rowsLayout)
        return out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto *row = qobject_cast<SimHistoryRowMobile *>(m_rowsLayout->itemAt(i)->widget()))
            out << row;
    return out;
}

void SimulationsMobileScreen::scrollCameToRest()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (!m_ctrl || bar->value() < bar->maximum() - kPagingSlack)
        return;
    fireAndForget(m_ctrl->loadMoreFinished(), "hub paging");
}

void SimulationsMobileScreen::build()
{
    const int bucket = scaleBucket();
    if (bucket != builtBucket()) {
        // Sizes follow the window's scale: nothing built for another one is kept.
        setBuiltBucket(bucket);
        for (const auto &tile : std::as_const(m_tiles))
            if (tile)
                tile->deleteLater();
        for (const auto &row : std::as_const(m_rows))
            if (row)
                row->deleteLater();
        m_tiles.clear();
        m_tileSignatures.clear();
        m_rows.clear();
        m_weeklySlot.forget();
        forgetHero();
        clearLayout(m_modes, {});
        m_modes->setSpacing(hubPx(Responsive(this).space(ui::space::Gap)));
        m_modes->addWidget(new SimSectionHeader(Responsive(this), {.title = QStringLiteral("Comece por um modo"),
                                                                  .icon = {kModesGlyph},
                                                                  .color = simhome::LinkPurple}));
        m_modes->addWidget(new SimModeShortcutsStrip(Responsive(this)));
    }
    const Responsive r(this);
    auto *col = static_cast<QVBoxLayout *>(m_column->layout());
    const int side = hubPx(r.padding().left());
    col->setContentsMargins(side, hubPx(r.space(ui::space::GapLarge)), side, hubPx(r.space(ui::space::Px48)));
    col->setSpacing(hubPx(r.space(ui::space::GapSection)));
    rebuildTop();
    rebuildOngoing();
    rebuildHistory();
    fitBox();
}

void SimulationsMobileScreen::rebuildTop()
{
    const Responsive r(this);
    if (takeHeroStats()) {
        clearLayout(m_hero, {});
        m_hero->addWidget(new SimHubHeroMobile(r, heroStats()));
    }
    clearLayout(m_invites, {});
    m_invites->setSpacing(hubPx(r.space(ui::space::Px10)));
    for (QWidget *card : simHubInviteCards(r, m_ctrl, this))
        m_invites->addWidget(card);
    QWidget *shown = m_weeklySlot.current();
    clearLayout(m_weekly, {shown});
    if (QWidget *weekly = m_weeklySlot.section(r, m_ctrl, this)) {
        m_weekly->addWidget(weekly);
        weekly->show();
    }
    if (shown && shown != m_weeklySlot.current()) {
        shown->hide();
        shown->deleteLater();
    }
}

void SimulationsMobileScreen::rebuildOngoing()
{
    const Responsive r(this);
    const QList<SimulationListItem> &items = m_ctrl->ongoing();
    QList<QWidget *> keep;
    QList<QWidget *> order;
    QHash<QString, QPointer<SimOngoingTile>> tiles;
    for (const SimulationListItem &item : items) {
        const QString signature = tileSignature(item);
        QPointer<SimOngoingTile> tile = m_tiles.value(item.id);
        if (!tile || m_tileSignatures.value(item.id) != signature)
            tile = new SimOngoingTile(r, item, true, m_column);
        else
            keep << tile;
        tiles.insert(item.id, tile);
        m_tileSignatures.insert(item.id, signature);
        order << tile;
    }
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (it.value() && !order.contains(it.value()))
            it.value()->deleteLater();
    m_tiles = tiles;
    clearLayout(m_ongoing, keep);
    m_ongoing->setSpacing(hubPx(r.space(ui::space::Gap)));
    if (items.isEmpty())
        return;
    m_ongoing->addWidget(new SimSectionHeader(r, {.title = QStringLiteral("Rolando agora"),
                                                 .count = int(items.size()),
                                                 .icon = {kOngoingGlyph},
                                                 .color = simhome::Gold}));
    for (QWidget *tile : order) {
        m_ongoing->addWidget(tile);
        tile->show();
    }
}

void SimulationsMobileScreen::rebuildHistory()
{
    const Responsive r(this);
    const QList<SimulationListItem> &finished = m_ctrl->finished();
    clearLayout(m_historyHeader, {});
    SimSectionHeaderSpec header{.title = QStringLiteral("Histórico"),
                                .count = int(m_ctrl->finishedTotal()),
                                .icon = {kHistoryGlyph},
                                .color = simhome::ScoreGood};
    if (!finished.isEmpty()) {
        header.actionLabel = QStringLiteral("Análise");
        header.onAction = [this] { fireAndForget(SimHomeActions::dashboard(this), "hub dashboard"); };
    }
    m_historyHeader->addWidget(new SimSectionHeader(r, std::move(header)));

    const bool showRows = !m_ctrl->error() && !finished.isEmpty();
    QList<QWidget *> keep;
    if (showRows && m_rowsPanel)
        keep << m_rowsPanel;
    clearLayout(m_history, keep);
    if (!showRows) {
        m_rowsPanel = nullptr;
        m_rowsLayout = nullptr;
        for (const auto &row : std::as_const(m_rows))
            if (row)
                row->deleteLater();
        m_rows.clear();
    }
    m_history->setSpacing(hubPx(r.space(ui::space::GapSmall)));

    if (m_ctrl->loading() && finished.isEmpty()) {
        for (int i = 0; i < kSkeletonRows; ++i)
            m_history->addWidget(new SkeletonBox(std::nullopt, hubPx(r.space(kRowHeight)), ui::radius::Dialog, m_column));
        return;
    }
    if (!showRows) {
        const QPointer<SimulationsHomeController> ctrl = m_ctrl;
        QWidget *message = nullptr;
        if (const auto &error = m_ctrl->error())
            message = new SimHistoryMessage(r, true, *error, QStringLiteral("Tentar de novo"),
                                            [ctrl] { fireAndForget(forcedLoad(ctrl), "hub retry"); });
        else
            message = new SimHistoryMessage(r, false,
                                            QStringLiteral("Nenhum simulado finalizado ainda. Os que você terminar aparecem aqui com a nota."),
                                            QStringLiteral("Fazer o primeiro"), [this] { SimHomeActions::newSimulation(this); });
        m_history->addWidget(new SimPanel(message, QMargins(), m_column));
        return;
    }

    if (!m_rowsPanel) {
        auto *holder = new QWidget;
        m_rowsLayout = new QVBoxLayout(holder);
        m_rowsLayout->setContentsMargins(0, 0, 0, 0);
        m_rowsLayout->setSpacing(0);
        const int inset = hubPx(r.space(ui::space::GapTight));
        m_rowsPanel = new SimPanel(holder, QMargins(inset, inset, inset, inset), m_column);
    }
    m_history->addWidget(m_rowsPanel);
    m_rowsPanel->show();

    QHash<QString, QPointer<SimHistoryRowMobile>> rows;
    QList<QWidget *> order;
    const QPointer<SimulationsHomeController> ctrl = m_ctrl;
    for (const SimulationListItem &item : finished) {
        QPointer<SimHistoryRowMobile> row = m_rows.value(item.id);
        if (!row)
            row = new SimHistoryRowMobile(r, item, [ctrl, item] {
                if (ctrl)
                    ctrl->removeFinished(item);
            });
        rows.insert(item.id, row);
        order << row;
    }
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it.value() && !order.contains(it.value()))
            it.value()->deleteLater();
    m_rows = rows;
    clearLayout(m_rowsLayout, order);
    for (QWidget *row : order) {
        m_rowsLayout->addWidget(row);
        row->show();
    }
    if (m_ctrl->hasMoreFinished())
        m_rowsLayout->addWidget(new SimHistorySpinnerRow(r));
}

} // namespace kelvra

#include "moc_simulations_mobile_screen.cpp"
