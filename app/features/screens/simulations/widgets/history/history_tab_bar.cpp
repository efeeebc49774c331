/*
 * Shows one tab selection as a segmented strip or a mobile bar, depending on the window's width.
 * chooseForm() makes the strip and runs at construction, on show and, through an event filter,
 * when the window is resized. Both kinds get the same selection object and items, so a swap
 * replaces only the widget.
 */
#include "features/screens/simulations/widgets/history/history_tab_bar.h"

#include "features/screens/simulations/widgets/history/ui/stats_palette.h"

#include <QEvent>

namespace kelvra {

namespace {
TabBarLook histTabsHistoryLook(bool segmented)
{
    TabBarLook l;
    // Divider and group fill alternate: each form gets a real colour for one and an invalid QColor
    // for the other.
    l.divider = segmented ? QColor() : ui::withAlpha(ui::color::TextPrimary, 0.08);
    l.selectedInk = ui::color::TextPrimary;
    l.idleInk = stats::TextSecondary;
    l.indicator = stats::Gold;
    l.selectedFill = stats::Purple;
    l.groupFill = segmented ? QColor(stats::Surface) : QColor();
    l.selectedWeight = ui::FontWeight::Bold;
    l.idleWeight = ui::FontWeight::Medium;
    return l;
}

TabBarGeometry histTabsHistoryGeometry(bool segmented)
{
    TabBarGeometry g;
    if (segmented) {
        g.centred = false;
        g.edgePad = ui::space::Px24;
        g.segmentRadius = -1;
        g.segmentHeight = 34;
        g.segmentGap = ui::space::Px4;
        g.groupPad = ui::space::Px4;
        g.segmentPadH = ui::space::Px16;
    } else {
        g.indicatorInset = ui::space::Px16;
        g.indicatorHeight = 3;
    }
    return g;
}
} // namespace

HistoryTabBar::HistoryTabBar(ui::TabSelection *selection, QList<TabBarItem> items, QWidget *parent)
    : QWidget(parent), m_selection(selection), m_items(std::move(items))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The bar may not be in its final window yet; showEvent() chooses again.
    chooseForm();
}

bool HistoryTabBar::isSegmented() const
{
    // The form is read from the strip's type, so no separate flag can disagree with it.
    return qobject_cast<SegmentedTabs *>(m_strip.data()) != nullptr;
}

void HistoryTabBar::chooseForm()
{
    const QWidget *w = window();
    const bool segmented = (w && w != this ? w->width() : width()) >= kDesktopWidth;
    // Resizing within one form keeps the strip as it stands.
    if (m_strip && segmented == isSegmented())
        return;
    // Deleted at once, not later, so the old strip is gone before its successor takes the same
    // place.
    if (m_strip)
        delete m_strip.data();
    // segmented is captured by value because the strip may call this after chooseForm() has
    // returned.
    const auto look = [segmented] { return histTabsHistoryLook(segmented); };
    if (segmented)
        m_strip = new SegmentedTabs(m_selection, m_items, histTabsHistoryGeometry(true), look, kHeight, this);
    else
        m_strip = new MobileTabBar(m_selection, m_items, histTabsHistoryGeometry(false), look, kHeight, this);
    m_strip->setGeometry(rect());
    m_strip->show();
}

void HistoryTabBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *w = window();
    // A bar moved to another window takes its filter along, so the old window no longer drives it.
    if (w != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = w;
        if (w && w != this)
            w->installEventFilter(this);
    }
    chooseForm();
}

void HistoryTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_strip)
        m_strip->setGeometry(rect());
}

bool HistoryTabBar::eventFilter(QObject *watched, QEvent *event)
{
    // The window's width picks the form, while resizeEvent() only fits the strip to the bar. The
    // event is passed on, not consumed.
    if (watched == m_window && event->type() == QEvent::Resize)
        chooseForm();
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_history_tab_bar.cpp"
