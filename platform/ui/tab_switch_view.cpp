/*
 * Shows the page that belongs to the selection's index and slides two pages side by side while the
 * index changes. Each signal of the selection, each resize and each change of pages or selection
 * ends in placePages(), which works out all positions afresh from the selection's state. The view
 * therefore keeps no animation state of its own. Pages are held through guarded pointers, so one
 * deleted elsewhere reads as null and is skipped.
 */
#include "platform/ui/tab_switch_view.h"

#include "platform/ui/tab_selection.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kelvra::ui {

TabSwitchView::TabSwitchView(QWidget *parent) : QWidget(parent) {}

void TabSwitchView::setSelection(TabSelection *selection)
{
    if (m_selection == selection)
        return;
    // The old selection may live on; its signals must no longer move these pages.
    disconnect(m_ticked);
    disconnect(m_changed);
    m_selection = selection;
    if (selection) {
        m_ticked = connect(selection, &TabSelection::animationTicked, this, &TabSwitchView::placePages);
        m_changed = connect(selection, &TabSelection::changed, this, &TabSwitchView::placePages);
    }
    placePages();
}

void TabSwitchView::setPages(const QList<QWidget *> &pages)
{
    for (const QPointer<QWidget> &old : std::as_const(m_pages)) {
        // A page that is also in the new list is kept, so a caller can pass an extended list
        // without losing pages.
        if (old && !pages.contains(old.data()))
            old->deleteLater();
    }
    m_pages.clear();
    for (QWidget *page : pages) {
        if (!page)
            continue;
        page->setParent(this);
        // Starts hidden, so that placePages() decides which pages appear and gives them their
        // geometry first.
        page->hide();
        m_pages.append(page);
    }
    placePages();
}

QWidget *TabSwitchView::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].data() : nullptr;
}

QWidget *TabSwitchView::currentPage() const
{
    if (m_pages.isEmpty())
        return nullptr;
    const int index = m_selection ? m_selection->index() : 0;
    return page(std::clamp(index, 0, int(m_pages.size()) - 1));
}

void TabSwitchView::placePages()
{
    const int n = int(m_pages.size());
    if (n == 0)
        return;
    const QRect box = rect();
    const int current = m_selection ? std::clamp(m_selection->index(), 0, n - 1) : 0;
    int leaving = -1;
    double progress = 1; // of the page arriving, 0 … 1
    if (m_selection && m_selection->indexIsChanging()) {
        // There may be fewer pages than tabs. When both indexes clamp to the same page, nothing
        // slides.
        const int previous = std::clamp(m_selection->previousIndex(), 0, n - 1);
        if (previous != current) {
            leaving = previous;
            // From tab 1 to 3, a position of 2.5 gives 1.5 / 2 = 0.75; from 3 to 1 it gives -0.5 /
            // -2 = 0.25. A move started during another can begin outside this span, where the
            // clamp holds progress at 0 or 1.
            progress = std::clamp((m_selection->animationValue() - previous) / double(current - previous), 0.0, 1.0);
            if (progress >= 1)
                leaving = -1;
        }
    }
    const int direction = leaving < 0 ? 0 : (current > leaving ? 1 : -1);
    const int shift = int(std::lround(progress * box.width()));
    for (int i = 0; i < n; ++i) {
        QWidget *p = m_pages[i];
        if (!p)
            continue;
        QRect r = box;
        bool shown = false;
        if (i == current) {
            // With a width of 400, moving to a higher index at progress 0.25, shift is 100: the
            // arriving page stands at 300 and the leaving one at -100, edge to edge. Both use the
            // same rounded shift, so no gap opens between them. At rest direction is 0 and the
            // page fills the box.
            r.translate(direction * (box.width() - shift), 0);
            shown = true;
        } else if (i == leaving) {
            r.translate(-direction * shift, 0);
            shown = true;
        }
        // A hidden page is sized as it is shown, never while hidden: Qt hands the resize
        // events a hidden widget holds out with its updates switched off whenever anything
        // in the window is rendered, and what a page builds then may stay unpainted.
        if (!shown) {
            if (!p->isHidden())
                p->hide();
            continue;
        }
        // Geometry comes before show(), so the page first appears at its proper size and place.
        if (p->geometry() != r)
            p->setGeometry(r);
        if (p->isHidden())
            p->show();
    }
}

void TabSwitchView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

} // namespace kelvra::ui

#include "moc_tab_switch_view.cpp"
