/*
 * Forwards page moves to the attached view and answers with the start page when there is none. The
 * view is held as a raw pointer, so each side unlinks the other in its destructor.
 */
#include "platform/ui/page_switcher.h"

#include "platform/ui/page_view.h"

namespace kelvra::ui {

PageSwitcher::PageSwitcher(int initialPage, QObject *parent) : QObject(parent), m_initialPage(initialPage) {}

PageSwitcher::~PageSwitcher()
{
    if (m_view)
        m_view->setSwitcher(nullptr);
}

double PageSwitcher::page() const
{
    return m_view ? m_view->position() : double(m_initialPage);
}

void PageSwitcher::animateToPage(int page, std::chrono::milliseconds duration, const QEasingCurve &curve)
{
    if (m_view)
        m_view->animateToPage(page, duration, curve);
}

void PageSwitcher::jumpToPage(int page)
{
    if (m_view)
        m_view->jumpToPage(page);
}

void PageSwitcher::attach(PageView *view)
{
    if (m_view == view)
        return;
    // The old view calls back into detach(), so listeners get false before the true below.
    if (m_view)
        m_view->setSwitcher(nullptr);
    m_view = view;
    Q_EMIT attachedChanged(true);
}

void PageSwitcher::detach(PageView *view)
{
    if (m_view != view)
        return;
    m_view = nullptr;
    Q_EMIT attachedChanged(false);
}

} // namespace kelvra::ui

#include "moc_page_switcher.cpp"
