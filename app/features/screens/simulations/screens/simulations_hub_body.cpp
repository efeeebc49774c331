/*
 * Turns controller notifications, resizes and show events into calls of the subclass's build. Each
 * of them goes through rebuild, which builds at once when the body is visible and otherwise sets
 * m_stale for showEvent to pick up. A resize builds again only when the scale bucket differs from
 * the built one, but it refits the box every time. The subclass must record the bucket it built
 * for, or each later resize would build again.
 */
#include "features/screens/simulations/screens/simulations_hub_body.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace kelvra {

SimulationsHubBody::SimulationsHubBody(SimulationsHomeController *controller, QWidget *parent)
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
    // The subclass casts this layout to QVBoxLayout and fills it, so its type must stay the same.
    new QVBoxLayout(m_column);
}

SimulationsHubBody::~SimulationsHubBody() = default;

void SimulationsHubBody::placeColumn(CenteredBox *box)
{
    m_box = box;
    m_box->setAutoFillBackground(false);
    m_scroll->setWidget(m_box);
    // The box has no layout of its own: a change of the column's size reaches the scroll
    // area only through it.
    m_column->installEventFilter(this);

    ui::useKitScrollBars(m_scroll);
    ui::enableBouncingScroll(m_scroll);
    // Always draggable: the page bounces even when it is shorter than the window.
    QScroller *scroller = QScroller::scroller(m_scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
}

void SimulationsHubBody::follow()
{
    const QPointer<SimulationsHomeController> ctrl(m_ctrl);
    m_pull = ui::PullToRefresh::attach(m_scroll, [ctrl] { return forcedLoad(ctrl); });
    if (m_ctrl)
        connect(m_ctrl, &SimulationsHomeController::changed, this, &SimulationsHubBody::rebuild);
    rebuild();
}

// The guarded pointer is taken by value, so the coroutine keeps its own copy; with the controller
// gone it finishes without loading anything.
QCoro::Task<> SimulationsHubBody::forcedLoad(QPointer<SimulationsHomeController> ctrl)
{
    if (ctrl)
        co_await ctrl->load(true);
}

bool SimulationsHubBody::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == static_cast<QObject *>(m_column))
        fitBox();
    return QWidget::eventFilter(watched, event);
}

// The desktop and tablet tests come first, and 1 is what remains: a phone that is not small. The
// number is only compared with the built one.
int SimulationsHubBody::scaleBucket() const
{
    const Responsive r(this);
    return r.isDesktop() ? 3 : r.isTablet() ? 2 : r.isSmallPhone() ? 0 : 1;
}

void SimulationsHubBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBox();
    if (scaleBucket() != m_builtBucket)
        rebuild();
}

void SimulationsHubBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // isVisible is already true while a show event is handled, so rebuild goes straight on to
    // build here.
    if (m_stale || scaleBucket() != m_builtBucket)
        rebuild();
}

// Compares the shared pointers, not the numbers behind them: a new statistics object counts as new
// even with equal contents. The separate flag lets a first hero be built when the statistics are
// still null.
bool SimulationsHubBody::takeHeroStats()
{
    if (m_heroBuilt && m_heroStats == m_ctrl->stats())
        return false;
    m_heroBuilt = true;
    m_heroStats = m_ctrl->stats();
    return true;
}

void SimulationsHubBody::clearLayout(QVBoxLayout *layout, const QList<QWidget *> &keep)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget(); w && !keep.contains(w)) {
            // Deletion waits for the event loop, so the widget is hidden now to keep it from
            // showing over its replacement. Kept widgets lose only their layout item.
            w->hide();
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            while (QLayoutItem *sub = inner->takeAt(0)) {
                if (QWidget *sw = sub->widget(); sw && !keep.contains(sw)) {
                    sw->hide();
                    sw->deleteLater();
                }
                delete sub;
            }
        }
        delete item;
    }
}

void SimulationsHubBody::rebuild()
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
    build();
}

} // namespace kelvra

#include "moc_simulations_hub_body.cpp"
