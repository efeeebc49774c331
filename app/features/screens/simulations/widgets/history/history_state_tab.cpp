#include "features/screens/simulations/widgets/history/history_state_tab.h"

#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/pull_to_refresh.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {

QScrollArea *historyTabScroll(QWidget *content)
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
    // Always draggable: the page bounces and refreshes even when shorter than the view.
    QScroller *scroller = QScroller::scroller(scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    return scroll;
}

} // namespace

HistoryStateTab::HistoryStateTab(Rules rules, QWidget *parent) : QWidget(parent), m_rules(rules), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

QWidget *HistoryStateTab::buildEmpty()
{
    // Only for a tab whose wanted() never asks for the empty page.
    return new QWidget;
}

double HistoryStateTab::windowWidth() const
{
    return window() ? window()->width() : width();
}

HistoryStateTab::Shows HistoryStateTab::formFor(bool hasData) const
{
    if (!hasData)
        return Shows::empty;
    return windowWidth() >= kDesktopFrom ? Shows::desktop : Shows::mobile;
}

void HistoryStateTab::onChanged()
{
    // Before the first show the window's width is not known: a tab then builds nothing or
    // stands on the loading page, unless its rules say it follows the controller already.
    const bool follows = m_everShown || m_rules.beforeShow == BeforeShow::follows;
    if (!follows && m_rules.beforeShow == BeforeShow::nothing)
        return;
    const Shows next = follows ? wanted() : Shows::loading;
    // The same state stands as built: its scroll and finished entrances survive
    // notifications that change nothing here (new data always comes through loading).
    if (m_built == next)
        return;
    rebuild(next);
}

void HistoryStateTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_everShown) {
        m_everShown = true;
        // A tab that follows the controller is already up to date.
        if (m_rules.beforeShow != BeforeShow::follows)
            onChanged();
    }
    if (m_asked)
        return;
    m_asked = true;
    // After the first frame, and only while the tab still exists.
    QTimer::singleShot(0, this, [this] { firstLoad(); });
}

void HistoryStateTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_built == Shows::mobile || m_built == Shows::desktop)
        onChanged();
}

QWidget *HistoryStateTab::scrolled(QWidget *content)
{
    QScrollArea *scroll = historyTabScroll(content);
    m_scroll = scroll;
    const QPointer<HistoryStateTab> self(this);
    m_pull = ui::PullToRefresh::attach(scroll, [self]() -> QCoro::Task<> {
        if (self) {
            QCoro::Task<> load = self->forcedLoad();
            co_await load;
        }
    });
    return scroll;
}

QWidget *HistoryStateTab::centred(QWidget *inner, int pad)
{
    auto *outer = new QWidget;
    auto *row = new QHBoxLayout(outer);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(0);
    inner->setMaximumWidth(kContentMax);
    row->addStretch(0);
    row->addWidget(inner, 1);
    row->addStretch(0);
    return outer;
}

void HistoryStateTab::rebuild(Shows shows)
{
    m_shows = shows;
    m_built = shows;
    ++m_builds;
    if (m_body)
        m_body->deleteLater();
    m_scroll = nullptr;
    m_pull = nullptr;
    clearLoaded();
    stats::ScaleScope scope(windowWidth());
    switch (shows) {
    case Shows::loading: m_body = new HistoryLoadingView; break;
    case Shows::error: m_body = buildError(); break;
    case Shows::empty: m_body = buildEmpty(); break;
    case Shows::mobile:
    case Shows::desktop: m_body = buildLoaded(shows == Shows::desktop); break;
    }
    m_column->addWidget(m_body, m_rules.bodyStretch);
    // A widget added to a visible parent shows only on a later turn of the event loop;
    // the new state shows with the change that made it.
    m_body->show();
}

} // namespace kelvra

#include "moc_history_state_tab.cpp"
