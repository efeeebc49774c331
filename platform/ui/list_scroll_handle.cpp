/*
 * Forwards scroll queries and moves to the attached list, and stands in for it with a remembered
 * offset while there is none. The list calls attach(), detach() and notifyScrolled(); attach() and
 * detach() tell listeners when the list changes.
 */
#include "platform/ui/list_scroll_handle.h"

#include "platform/ui/virtual_list.h"

namespace kelvra::ui {

ListScrollHandle::ListScrollHandle(QObject *parent) : QObject(parent) {}

ListScrollHandle::~ListScrollHandle()
{
    if (m_list)
        m_list->setScrollHandle(nullptr);
}

double ListScrollHandle::offset() const
{
    return m_list ? m_list->offset() : m_rememberedOffset;
}

double ListScrollHandle::maxExtent() const
{
    return m_list ? m_list->maxExtent() : 0;
}

double ListScrollHandle::viewportExtent() const
{
    return m_list ? m_list->viewportExtent() : 0;
}

void ListScrollHandle::jumpTo(double offset)
{
    // Without a list no extent is known, so only the lower end is clamped: -20 becomes 0.
    if (m_list)
        m_list->jumpTo(offset);
    else
        m_rememberedOffset = std::max(0.0, offset);
}

void ListScrollHandle::animateTo(double offset, int durationMs, const QEasingCurve &curve)
{
    if (m_list)
        m_list->animateTo(offset, durationMs, curve);
}

void ListScrollHandle::animateToItem(int row, double alignment, int durationMs, const QEasingCurve &curve)
{
    if (m_list)
        m_list->animateToItem(row, alignment, durationMs, curve);
}

void ListScrollHandle::attach(VirtualList *list)
{
    if (m_list == list)
        return;
    // This must come before m_list changes, because detach() ignores a list that is not the
    // current one.
    if (m_list)
        m_list->setScrollHandle(nullptr); // at most one list: the earlier one lets go
    m_list = list;
    Q_EMIT attachedChanged();
}

void ListScrollHandle::detach(VirtualList *list)
{
    if (m_list != list || !list)
        return;
    m_rememberedOffset = list->offset();
    m_list = nullptr;
    Q_EMIT attachedChanged();
}

void ListScrollHandle::notifyScrolled()
{
    // Kept up to date on each notice, so the offset survives even if the list dies without
    // detaching.
    if (m_list)
        m_rememberedOffset = m_list->offset();
    Q_EMIT scrolled();
}

} // namespace kelvra::ui

#include "moc_list_scroll_handle.cpp"
