/*
 * Runs a modal layer from its entrance to its deletion and delivers one result, both as a signal
 * and to awaiting coroutines. present() adds the route to the overlay, places the content and
 * starts the entrance; close() settles the shared outcome, returns the focus, emits finished() and
 * starts the exit, whose end must reach exitDone(). In between, the route keeps mouse, Escape and
 * Tab to itself, while subclasses supply the placement and the transitions.
 */
#include "platform/ui/modal_route.h"

#include "platform/async/async.h"
#include "platform/async/log_categories.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/overlay_layer.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra::ui {

// The result outlives the route, so an awaiting coroutine never waits on a dead object.
struct RouteOutcome {
    QVariant value;
    bool done = false;
    AsyncNotifier notifier;

    void settle(const QVariant &result)
    {
        // The first result wins, so the destructor and close() may both try.
        if (done)
            return;
        value = result;
        done = true;
        // Queued: the awaiting code resumes from the event loop, not inside the click
        // handler or destructor that closed the route.
        QMetaObject::invokeMethod(&notifier, &AsyncNotifier::finished, Qt::QueuedConnection);
    }
};

namespace {
// The pointer is taken by value, so the suspended coroutine itself keeps the outcome and its
// notifier alive after the route is gone.
QCoro::Task<QVariant> awaitOutcome(std::shared_ptr<RouteOutcome> outcome)
{
    // A settled outcome is returned at once, as its signal may already have passed.
    if (!outcome->done)
        (void)co_await waitForSignal(&outcome->notifier, &AsyncNotifier::finished);
    co_return outcome->value;
}
} // namespace

ModalRoute::ModalRoute(QWidget *anchor, QWidget *content, const QColor &barrierColor, bool dismissible,
                       const QString &barrierLabel)
    : QWidget(nullptr), m_content(content), m_barrierColor(barrierColor), m_dismissible(dismissible),
      m_outcome(std::make_shared<RouteOutcome>())
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleDescription(barrierLabel);
    if (content) {
        content->setParent(this);
        content->installEventFilter(this);
        // If someone else deletes the content, the route closes with an empty result and without a
        // transition, as nothing is left to animate.
        connect(content, &QObject::destroyed, this, [this] {
            if (!m_closing)
                close({}, Animated::No);
        });
    }
    m_anchor = anchor;
}

ModalRoute::~ModalRoute()
{
    // The content dies with the route: its signals must not reach a half-destroyed route.
    if (m_content) {
        m_content->removeEventFilter(this);
        disconnect(m_content, nullptr, this, nullptr);
    }
    // A route destroyed without close(), for example along with its window, still has to answer
    // those who wait.
    if (!m_outcome->done) {
        m_outcome->settle({});
        Q_EMIT finished({});
    }
}

ModalRoute *ModalRoute::of(QWidget *widget)
{
    // The search starts at the widget itself, so a route given here finds itself.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<ModalRoute *>(w))
            return route;
    }
    return nullptr;
}

QCoro::Task<QVariant> ModalRoute::result() const
{
    return awaitOutcome(m_outcome);
}

void ModalRoute::present(Animated animated)
{
    OverlayLayer *layer = OverlayLayer::of(m_anchor);
    if (!layer) {
        qCWarning(lcUiKit) << "⚠️ ModalRoute: no window to show in";
        // Closing rather than just returning gives the waiting caller an empty result instead of
        // none.
        close({}, Animated::No);
        return;
    }
    // Noted before setFocus() below takes the focus away.
    m_previousFocus = QApplication::focusWidget();
    layer->add(this, OverlayLayer::Level::Modal, OverlayLayer::Placement::Fill);
    if (m_content)
        m_content->show();
    layoutContent();
    setFocus(Qt::OtherFocusReason);
    playEnter(animated);
}

void ModalRoute::close(const QVariant &result, Animated animated)
{
    if (m_closing)
        return;
    // Set before anything else, so a close() made from a slot or focus change below returns at
    // once.
    m_closing = true;
    m_outcome->settle(result);
    // While it leaves, the route lets clicks through to the page coming back.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (auto *layer = qobject_cast<OverlayLayer *>(parentWidget()))
        layer->refresh();
    // Focus goes back to where it was before the route, if it is still in the route.
    QWidget *focused = QApplication::focusWidget();
    if (m_previousFocus && (!focused || focused == this || isAncestorOf(focused)))
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    // A slot on finished() may delete the route; the guarded pointer shows that before any member
    // is touched again.
    const QPointer<ModalRoute> self(this);
    Q_EMIT finished(result);
    if (!self)
        return;
    if (!m_content) {
        exitDone();
        return;
    }
    playExit(animated);
}

void ModalRoute::exitDone()
{
    Q_EMIT removed();
    hide();
    // Deferred, because this can run inside one of the route's own event handlers.
    deleteLater();
}

void ModalRoute::setBarrierLevel(qreal level)
{
    level = qBound(0.0, level, 1.0);
    // qFuzzyCompare is relative and useless next to 0; adding 1 to both sides makes tiny steps
    // near 0 count as equal.
    if (qFuzzyCompare(level + 1, m_barrierLevel + 1))
        return;
    m_barrierLevel = level;
    update();
}

QRect ModalRoute::available(const QMargins &insets) const
{
    return rect().marginsRemoved(insets);
}

int ModalRoute::contentHeightFor(int width, int maxHeight) const
{
    if (!m_content)
        return 0;
    // A content without a height for its width falls back to its size hint.
    int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : -1;
    if (h <= 0)
        h = m_content->sizeHint().height();
    h = std::max({h, m_content->minimumSizeHint().height(), m_content->minimumHeight()});
    // The cap is applied last and beats the minimums: a height of 120 with a minimum of 160 gives
    // 160, but only 100 under a cap of 100.
    return std::clamp(h, 0, std::min(maxHeight, m_content->maximumHeight()));
}

void ModalRoute::paintEvent(QPaintEvent *)
{
    if (m_barrierLevel <= 0 || m_barrierColor.alpha() == 0)
        return;
    QColor c = m_barrierColor;
    // The level scales the colour's own opacity: a half-opaque barrier at level 0.5 is drawn at
    // 0.25.
    c.setAlphaF(float(m_barrierColor.alphaF() * m_barrierLevel));
    QPainter(this).fillRect(rect(), c);
}

void ModalRoute::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void ModalRoute::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    if (m_dismissible)
        close({}, Animated::Yes);
    else if (m_escapeAction && !m_closing)
        m_escapeAction();
    event->accept(); // a modal Escape never reaches the page
}

void ModalRoute::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_closing)
        return;
    const bool onContent = m_content && m_content->geometry().contains(event->position().toPoint());
    if (onContent) {
        m_contentDrag = contentPress(event);
        return;
    }
    // The press is only noted; closing waits for the release, so the user can still change their
    // mind.
    m_barrierPressed = event->button() == Qt::LeftButton;
}

void ModalRoute::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_contentDrag)
        contentMove(event);
}

void ModalRoute::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_contentDrag) {
        // Cleared before the hook runs, since the hook may close the route.
        m_contentDrag = false;
        contentRelease(event);
        return;
    }
    const bool wasBarrier = std::exchange(m_barrierPressed, false);
    const bool onContent = m_content && m_content->geometry().contains(event->position().toPoint());
    // Both ends of the click must lie on the barrier: a press on the content that is released
    // outside it, as when selecting text, does not dismiss.
    if (wasBarrier && !onContent && m_dismissible)
        close({}, Animated::Yes);
}

bool ModalRoute::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this when the content's size needs may have changed, so the route places it anew.
    // The event itself still goes on to the content.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        layoutContent();
    return QWidget::eventFilter(watched, event);
}

// Tab and Backtab cycle inside the route: the page beneath is out of reach while it is up.
bool ModalRoute::focusNextPrevChild(bool next)
{
    QList<QWidget *> chain;
    // The focus chain is a ring through the whole window; the walk ends when it is back at the
    // route and keeps only visible, enabled descendants that accept Tab.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    if (chain.isEmpty()) {
        // With nothing to focus, the route holds the focus itself, and returning true stops the
        // search from going on to the page.
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    qsizetype to;
    // When the focus is not on a listed widget, Tab enters at the first and Backtab at the last.
    // Otherwise size - 1 steps forward equal one step back without a negative index: of 3 widgets,
    // Backtab from 0 gives (0 + 2) % 3 = 2.
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace kelvra::ui

#include "moc_modal_route.cpp"
