/*
 * Keeps floating entries above a window's content and shapes itself to them. add() records an
 * entry, restack() orders the entries by level, and refresh() derives the layer's mask, visibility
 * and mouse transparency from them. Event filters keep this current: the one on the window resizes
 * and raises the layer, the one on each entry reruns refresh(). Entries are held by QPointer, so
 * deleted ones read as null and are dropped on a later pass.
 */
#include "platform/ui/overlay_layer.h"

#include <QChildEvent>
#include <QEvent>
#include <algorithm>

namespace kelvra::ui {

OverlayLayer *OverlayLayer::of(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    if (auto *existing = window->findChild<OverlayLayer *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new OverlayLayer(window);
}

OverlayLayer::OverlayLayer(QWidget *window) : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("kelvraOverlayLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    followWindow();
    hide();
}

void OverlayLayer::add(QWidget *entry, Level level, Placement placement)
{
    if (!entry)
        return;
    // Adding an entry again replaces its record, so it is listed once and may change level or
    // placement.
    std::erase_if(m_entries, [entry](const Entry &e) { return e.widget == entry || !e.widget; });
    m_entries.push_back({entry, level, placement});
    // setParent() makes the entry the last child, which restack() reads as topmost. It also hides
    // the widget, hence the show() below.
    if (entry->parentWidget() != this)
        entry->setParent(this);
    else
        entry->raise(); // newest on top of its level
    entry->installEventFilter(this);
    if (placement == Placement::Fill)
        entry->setGeometry(rect());
    restack();
    entry->show();
    refresh();
}

QList<QWidget *> OverlayLayer::entries() const
{
    QList<QWidget *> out;
    for (const Entry &e : m_entries) {
        if (e.widget)
            out << e.widget;
    }
    return out;
}

void OverlayLayer::restack()
{
    // Levels in order; within a level the entries keep the order they have now, so an
    // entry its owner put under another (stackUnder) stays there.
    std::erase_if(m_entries, [](const Entry &e) { return !e.widget; });
    const QObjectList &order = children();
    // children() runs from bottom to top of the stack, so the index serves as the present order
    // within a level.
    std::stable_sort(m_entries.begin(), m_entries.end(), [&order](const Entry &a, const Entry &b) {
        if (a.level != b.level)
            return a.level < b.level;
        return order.indexOf(a.widget.data()) < order.indexOf(b.widget.data());
    });
    // Each raise() puts its widget on top, so going through the sorted list leaves the last one
    // highest.
    for (const Entry &e : m_entries)
        e.widget->raise();
}

void OverlayLayer::followWindow()
{
    if (!m_window)
        return;
    const QRect area = m_window->rect();
    if (geometry() != area) {
        setGeometry(area);
        for (const Entry &e : m_entries) {
            if (e.widget && e.placement == Placement::Fill)
                e.widget->setGeometry(rect());
        }
        Q_EMIT areaChanged(rect());
    }
    raise();
}

void OverlayLayer::refresh()
{
    // Showing or hiding the layer sends Show and Hide events to its entries, and their filter
    // calls back into this method.
    if (m_refreshing)
        return;
    m_refreshing = true;
    std::erase_if(m_entries, [](const Entry &e) { return !e.widget; });
    QRegion region;
    bool covers = false;
    bool interactive = false;
    for (const Entry &e : m_entries) {
        QWidget *w = e.widget;
        // isHidden() tells whether the entry itself was hidden. isVisible() would be false for
        // every entry while the layer is hidden, and the layer would never come back.
        if (w->isHidden())
            continue;
        if (e.placement == Placement::Fill)
            covers = true;
        else
            region += w->geometry();
        if (!w->testAttribute(Qt::WA_TransparentForMouseEvents))
            interactive = true;
    }
    // With only pass-through entries (a tooltip, a closing dialog) the whole layer is
    // transparent to the mouse; otherwise the mask keeps empty space out of hit tests.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    // A Fill entry needs the whole area, so the mask goes. With nothing to show the old mask may
    // stay, as the layer is hidden below.
    if (covers)
        clearMask();
    else if (!region.isEmpty())
        setMask(region);
    const bool any = covers || !region.isEmpty();
    if (any != isVisible()) {
        setVisible(any);
        if (any)
            raise();
    }
    m_refreshing = false;
}

bool OverlayLayer::event(QEvent *event)
{
    if (event->type() == QEvent::ChildRemoved)
        refresh();
    return QWidget::event(event);
}

bool OverlayLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            followWindow();
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            // Content made after the layer would otherwise stack above it.
            if (static_cast<QChildEvent *>(event)->child() != this)
                raise();
            break;
        default:
            break;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // An entry moved to another parent still has this filter, so its events are ignored.
        if (static_cast<QWidget *>(watched)->parentWidget() == this)
            refresh();
        break;
    default:
        break;
    }
    return false;
}

} // namespace kelvra::ui

#include "moc_overlay_layer.cpp"
