#include "platform/router/navigator.h"

#include "platform/router/route_entry.h"
#include "platform/router/route_slot.h"
#include "platform/router/router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QSet>

namespace kelvra {

using detail::RouteSlot;

namespace {
// The move and resize events a widget holds since it was made or last resized while hidden,
// sent now with its updates on, each parent before its children, as showing it sends them.
void sendHeldGeometry(QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_PendingMoveEvent)) {
        widget->setAttribute(Qt::WA_PendingMoveEvent, false);
        QMoveEvent move(widget->pos(), widget->pos());
        QCoreApplication::sendEvent(widget, &move);
    }
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
    }
    // A handler may have replaced children: only those still there are visited.
    QList<QPointer<QWidget>> children;
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            children << child;
    for (const QPointer<QWidget> &child : std::as_const(children))
        if (child)
            sendHeldGeometry(child);
}
} // namespace

Navigator::Navigator(Router *router, QWidget *parent) : QWidget(parent), m_router(router)
{
    setFocusPolicy(Qt::NoFocus);
    if (m_router)
        m_router->attachNavigator(this);
}

Navigator::~Navigator()
{
    if (m_router)
        m_router->detachNavigator(this);
}

bool Navigator::isTransitioning() const
{
    return m_entering || m_exiting;
}

void Navigator::routerGone()
{
    m_router = nullptr;
    m_entering = nullptr;
    m_exiting = nullptr;
    const auto children = findChildren<RouteSlot *>(Qt::FindDirectChildrenOnly);
    for (RouteSlot *slot : children)
        discard(slot);
    m_slots.clear();
    m_underlay.clear();
}

RouteSlot *Navigator::topSlot() const
{
    if (!m_router || m_router->entries().empty())
        return nullptr;
    return m_slots.value(m_router->entries().back()->id);
}

void Navigator::discard(RouteSlot *slot)
{
    if (!slot)
        return;
    // The slot may be torn down from inside one of its page's own handlers (a button
    // that pops), so it goes on the next turn.
    slot->hide();
    slot->deleteLater();
}

void Navigator::warm(QWidget *page)
{
    if (!m_warming) {
        m_warming = new RouteSlot(0, this);
        m_warming->hide();
    }
    m_warming->setGeometry(rect());
    m_warming->setContent(page);
    // As a show would: the held geometry with updates on, then the layouts, then one paint
    // (text shaped, pictures decoded), so that the go that takes the page only shows it.
    sendHeldGeometry(m_warming);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!page->size().isEmpty()) {
        QPixmap picture(page->size() * page->devicePixelRatioF());
        picture.setDevicePixelRatio(page->devicePixelRatioF());
        page->render(&picture);
    }
}

void Navigator::finishTransitions()
{
    if (m_entering)
        m_entering->finishAnimation();
    if (m_exiting)
        m_exiting->finishAnimation();
}

void Navigator::apply(const detail::StackChange &change)
{
    if (!m_router)
        return;
    finishTransitions();
    rememberFocus();

    QSet<RouteSlot *> wasVisible;
    for (RouteSlot *slot : std::as_const(m_slots)) {
        if (!slot->isHidden())
            wasVisible.insert(slot);
    }
    const bool canAnimate = isVisible() && !size().isEmpty();
    const bool enter = canAnimate && change.enterId != 0 && !wasVisible.isEmpty();
    const bool exit = canAnimate && change.exitId != 0;

    for (const auto &gone : change.removed) {
        RouteSlot *slot = m_slots.take(gone.id);
        if (!slot) {
            if (gone.widget)
                gone.widget->deleteLater();
            continue;
        }
        if (exit && gone.id == change.exitId && wasVisible.contains(slot))
            m_exiting = slot;
        else if (enter && wasVisible.contains(slot))
            m_underlay.append(slot);
        else
            discard(slot);
    }
    for (const auto &old : change.replaced) {
        if (old.widget) {
            old.widget->hide();
            old.widget->deleteLater();
        }
    }

    const auto &entries = m_router->entries();
    for (const auto &entry : entries) {
        RouteSlot *slot = m_slots.value(entry->id);
        if (!slot) {
            slot = new RouteSlot(entry->id, this);
            slot->setGeometry(rect());
            if (entry->modal)
                slot->setModal(entry->modalRoute);
            connect(slot, &RouteSlot::animationFinished, this, [this, slot] { slotFinished(slot); });
            const quint64 id = entry->id;
            connect(slot, &RouteSlot::barrierTapped, this, [this, id] {
                if (m_router && !m_router->entries().empty() && m_router->entries().back()->id == id)
                    m_router->maybePop();
            });
            m_slots.insert(entry->id, slot);
        }
        slot->setTransition(entry->transition);
        slot->setContent(entry->widget);
        slot->raise();
    }
    RouteSlot *top = topSlot();
    for (const auto &under : std::as_const(m_underlay)) {
        if (under && top)
            under->stackUnder(top);
    }
    if (m_exiting)
        m_exiting->raise();

    // A transition draws a picture of its page, and Qt first hands every widget of the
    // window the move and resize events it holds, with its updates off. A page built under
    // the top one and never shown (the parent page of a deeper location) would take its
    // first size there, and what its resize handler builds then keeps its updates off:
    // when that page is shown at last, the window goes on showing what was drawn before it.
    // The hidden pages take those events here, as a show would give them (a page that
    // enters is shown first, and its show gives them).
    const bool entering = enter && top && top->id() == change.enterId;
    if ((entering || m_exiting) && !PageTransition::reducedMotion()) {
        for (RouteSlot *slot : std::as_const(m_slots))
            if (slot->isHidden() && !(entering && slot == top))
                sendHeldGeometry(slot);
    }
    if (entering) {
        top->show();
        if (top->animate(TransitionDirection::Forward))
            m_entering = top;
    }
    if (m_exiting && !m_exiting->animate(TransitionDirection::Reverse)) {
        discard(m_exiting);
        m_exiting = nullptr;
    }
    if (!m_entering) {
        for (const auto &under : std::as_const(m_underlay))
            discard(under);
        m_underlay.clear();
    }
    updateVisibility();
    updateFocus();
}

void Navigator::slotFinished(RouteSlot *slot)
{
    rememberFocus();
    if (slot == m_exiting) {
        m_exiting = nullptr;
        discard(slot);
    }
    if (slot == m_entering) {
        m_entering = nullptr;
        for (const auto &under : std::as_const(m_underlay))
            discard(under);
        m_underlay.clear();
    }
    updateVisibility();
    updateFocus();
    Q_EMIT transitionFinished();
}

// Visible: the top entry and, while it is a modal route, everything down to the page
// under it; while a page enters, also what it enters over.
void Navigator::updateVisibility()
{
    if (!m_router)
        return;
    const auto &entries = m_router->entries();
    const qsizetype count = qsizetype(entries.size());
    qsizetype first = count;
    for (qsizetype i = count - 1; i >= 0; --i) {
        first = i;
        if (!entries[size_t(i)]->modal)
            break;
    }
    if (m_entering && count > 0 && m_entering->id() == entries.back()->id && !entries.back()->modal) {
        for (qsizetype i = count - 2; i >= 0; --i) {
            first = i;
            if (!entries[size_t(i)]->modal)
                break;
        }
    }
    QSet<quint64> covered;
    for (qsizetype i = 0; i < count; ++i) {
        if (RouteSlot *slot = m_slots.value(entries[size_t(i)]->id)) {
            if (i >= first)
                showSized(slot);
            else
                slot->hide();
        }
        if (i < first)
            covered.insert(entries[size_t(i)]->id);
    }
    const bool coverMoved = covered != m_covered;
    m_covered = std::move(covered);
    for (const auto &under : std::as_const(m_underlay)) {
        if (under)
            showSized(under);
    }
    if (m_exiting)
        showSized(m_exiting);
    if (coverMoved)
        Q_EMIT coverChanged();
}

bool Navigator::isCovered(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const auto *slot = qobject_cast<const RouteSlot *>(w);
        const auto *nav = slot ? qobject_cast<const Navigator *>(slot->parentWidget()) : nullptr;
        if (nav && nav->m_covered.contains(slot->id()))
            return true;
    }
    return false;
}

void Navigator::updateFocus()
{
    RouteSlot *top = topSlot();
    if (!top || top->isAnimating())
        return;
    QWidget *focus = QApplication::focusWidget();
    // Only focus that is ours (or none) moves with the stack.
    if (focus && !isAncestorOf(focus) && focus != this)
        return;
    if (focus && top->isAncestorOf(focus))
        return;
    // A page shown again gets back the focus it had when it was covered, so its own
    // shortcuts and keys work without a click; a new page takes focus itself when it
    // accepts it.
    QWidget *content = top->content();
    if (QWidget *restored = top->rememberedFocus(); restored && restored->isVisible() && restored->isEnabled())
        restored->setFocus(Qt::OtherFocusReason);
    else if (content && content->focusPolicy() != Qt::NoFocus)
        content->setFocus(Qt::OtherFocusReason);
    else
        top->setFocus(Qt::OtherFocusReason);
}

void Navigator::rememberFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    for (RouteSlot *slot : std::as_const(m_slots)) {
        if (slot->isAncestorOf(focus))
            slot->rememberFocus(focus);
    }
}

// A covered page keeps its size until it is shown again. A hidden widget that is resized
// holds its resize event until it is shown, and Qt hands such held events out with the
// widget's updates switched off whenever anything in the window is rendered (a page's
// entrance picture); what a resize handler builds then may stay unpainted.
void Navigator::showSized(QWidget *slot)
{
    if (slot->geometry() != rect())
        slot->setGeometry(rect());
    if (slot->isHidden())
        slot->show();
}

void Navigator::resizeEvent(QResizeEvent *)
{
    finishTransitions();
    for (RouteSlot *slot : std::as_const(m_slots)) {
        if (!slot->isHidden())
            slot->setGeometry(rect());
    }
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    const bool back = event->key() == Qt::Key_Back ||
                      (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
                      (event->key() == Qt::Key_Left && modifiers == Qt::AltModifier);
    if (!back || !m_router) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_router->maybePop();
}

void Navigator::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::BackButton || !m_router) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_router->maybePop();
}

} // namespace kelvra

#include "moc_navigator.cpp"
