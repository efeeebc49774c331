/*
 * Keeps the index of the current slide and passes page moves on to the attached switcher. A move
 * leaves the index alone until onPageChanged gets the report, so two quick calls of nextPage
 * before it ask for the same page.
 */
#include "features/user/presentation/presentation_controller.h"

#include "platform/ui/page_switcher.h"

#include <QEasingCurve>

namespace kelvra {

PresentationController::PresentationController(QObject *parent) : QObject(parent) {}

const PresentationSlide &PresentationController::current() const
{
    return slides().at(m_index);
}

bool PresentationController::isLastPage() const
{
    return m_index + 1 == int(slides().size());
}

void PresentationController::goToPage(int page)
{
    // Without a usable switcher the request is dropped, not kept for later.
    if (!m_switcher || !m_switcher->isAttached())
        return;
    m_switcher->animateToPage(page, kPageMove, QEasingCurve(QEasingCurve::OutCubic));
}

void PresentationController::nextPage()
{
    if (!isLastPage())
        goToPage(m_index + 1);
}

void PresentationController::previousPage()
{
    if (m_index > 0)
        goToPage(m_index - 1);
}

void PresentationController::onPageChanged(int page)
{
    // Reports come from the page view, which keeps pages in range; a stray number must
    // still never make current() read past the list.
    if (page == m_index || page < 0 || page >= int(slides().size()))
        return;
    // The index is set before the signal, because listeners read it through index() and current().
    m_index = page;
    Q_EMIT changed();
}

void PresentationController::attach(ui::PageSwitcher *switcher)
{
    m_switcher = switcher;
}

void PresentationController::detach(ui::PageSwitcher *switcher)
{
    if (m_switcher == switcher)
        m_switcher = nullptr;
}

} // namespace kelvra

#include "moc_presentation_controller.cpp"
