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
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/pull_to_refresh.h"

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

QCoro::Task<> hubForcedLoad(QPointer<SimulationsHomeController> ctrl)
{
    if (ctrl)
        co_await ctrl->load(true);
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
    : QWidget(parent), m_ctrl(controller), m_scroll(new QScrollArea(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The box is sized by fitBox: it has no layout to hand the column's height on.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette page = m_scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    m_scroll->viewport()->setPalette(page);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->setAccessibleName(QStringLiteral("Simulados"));

    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(m_column);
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
    m_box = new CenteredBox(m_column, [this]() -> double { return m_cap ? double(*m_cap) : 1e9; });
    m_box->setAutoFillBackground(false);
    m_scroll->setWidget(m_box);
    // The box has no layout of its own: a change of the column's size reaches the scroll
    // area only through it.
    m_column->installEventFilter(this);

    ui::useKitScrollBars(m_scroll);
    ui::enableBouncingScroll(m_scroll);
    // Always draggable: the column bounces even when it is shorter than the screen.
    QScroller *scroller = QScroller::scroller(m_scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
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

    const QPointer<SimulationsHomeController> ctrl(controller);
    m_pull = ui::PullToRefresh::attach(m_scroll, [ctrl] { return hubForcedLoad(ctrl); });
    if (controller)
        connect(controller, &SimulationsHomeController::changed, this, &SimulationsMobileScreen::rebuild);
    rebuild();
}

SimulationsMobileScreen::~SimulationsMobileScreen() = default;

bool SimulationsMobileScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == static_cast<QObject *>(m_column))
        fitBox();
    return QWidget::eventFilter(watched, event);
}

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

int SimulationsMobileScreen::scaleBucket() const
{
    const Responsive r(this);
    return r.isDesktop() ? 3 : r.isTablet() ? 2 : r.isSmallPhone() ? 0 : 1;
}

void SimulationsMobileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBox();
    if (scaleBucket() != m_builtBucket)
        rebuild();
}

void SimulationsMobileScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale || scaleBucket() != m_builtBucket)
        rebuild();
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

void SimulationsMobileScreen::clearLayout(QVBoxLayout *layout, const QList<QWidget *> &keep)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget(); w && !keep.contains(w)) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void SimulationsMobileScreen::rebuild()
{
    if (!m_ctrl)
        return;
    // A body not on screen (not shown yet, or the other body stands in for it) is built
    // when it shows.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const int bucket = scaleBucket();
    if (bucket != m_builtBucket) {
        // Sizes follow the window's scale: nothing built for another one is kept.
        m_builtBucket = bucket;
        for (const auto &tile : std::as_const(m_tiles))
            if (tile)
                tile->deleteLater();
        for (const auto &row : std::as_const(m_rows))
            if (row)
                row->deleteLater();
        m_tiles.clear();
        m_tileSignatures.clear();
        m_rows.clear();
        m_heroBuilt = false;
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
    if (!m_heroBuilt || m_heroStats != m_ctrl->stats()) {
        m_heroBuilt = true;
        m_heroStats = m_ctrl->stats();
        clearLayout(m_hero, {});
        m_hero->addWidget(new SimHubHeroMobile(r, m_heroStats));
    }
    clearLayout(m_invites, {});
    m_invites->setSpacing(hubPx(r.space(ui::space::Px10)));
    for (QWidget *card : simHubInviteCards(r, m_ctrl, this))
        m_invites->addWidget(card);
    clearLayout(m_weekly, {});
    if (QWidget *weekly = simHubWeeklySection(r, m_ctrl, this))
        m_weekly->addWidget(weekly);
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
                                            [ctrl] { fireAndForget(hubForcedLoad(ctrl), "hub retry"); });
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
