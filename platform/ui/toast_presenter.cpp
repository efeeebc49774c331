/*
 * Queues toasts and shows a limited number of them as stacked cards on an overlay layer. show()
 * puts a toast in the queue, and processQueue() turns waiting toasts into cards while there is
 * room. A card that has finished leaving comes back through onLeft(), which frees its place,
 * closes the gap and serves the queue again. Toasts that never reach the screen end with
 * dropped(), shown ones with dismissed().
 */
#include "platform/ui/toast_presenter.h"

#include "platform/ui/overlay_layer.h"
#include "platform/ui/toast_card.h"

#include <QTimer>
#include <algorithm>

namespace kelvra::ui {

ToastPresenter *ToastPresenter::of(QWidget *widget)
{
    OverlayLayer *layer = OverlayLayer::of(widget);
    if (!layer)
        return nullptr;
    // The presenter is a child of its layer, so looking there first keeps one per layer and ties
    // its lifetime to it.
    if (auto *existing = layer->findChild<ToastPresenter *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ToastPresenter(layer);
}

ToastPresenter::ToastPresenter(OverlayLayer *layer) : QObject(layer), m_layer(layer)
{
    connect(layer, &OverlayLayer::areaChanged, this, [this] { relayout(Animated::No); });
}

void ToastPresenter::setStyle(const ToastStyle &style)
{
    // Cards copy the style when created, so those on screen keep their look; insets and gaps apply
    // from the next relayout.
    m_style = style;
}

void ToastPresenter::setLimits(int maxVisible, int maxWaiting)
{
    m_maxVisible = std::max(1, maxVisible);
    m_maxWaiting = std::max(0, maxWaiting);
    while (int(m_queue.size()) > m_maxWaiting) {
        const quint64 id = m_queue.front().id;
        m_queue.pop_front();
        Q_EMIT dropped(id);
    }
    processQueue();
}

quint64 ToastPresenter::show(Toast toast, QObject *owner)
{
    const quint64 id = m_nextId++;
    // The flag tells a toast without an owner from one whose owner has gone while it waited.
    m_queue.push_back({id, std::move(toast), owner, owner != nullptr});
    // Runs before the trimming, so a toast that finds a free place is shown even with a waiting
    // limit of 0.
    processQueue();
    while (int(m_queue.size()) > m_maxWaiting) {
        const quint64 oldest = m_queue.front().id;
        m_queue.pop_front();
        Q_EMIT dropped(oldest);
    }
    return id;
}

QList<quint64> ToastPresenter::visibleIds() const
{
    QList<quint64> ids;
    for (const auto &card : m_cards) {
        if (card)
            ids << card->id();
    }
    return ids;
}

ToastCard *ToastPresenter::card(quint64 id) const
{
    for (const auto &card : m_cards) {
        if (card && card->id() == id)
            return card;
    }
    return nullptr;
}

void ToastPresenter::dismiss(quint64 id, Animated animated)
{
    if (ToastCard *c = card(id)) {
        leave(c, ToastDismissReason::Programmatic, animated);
        return;
    }
    const auto it = std::find_if(m_queue.begin(), m_queue.end(), [id](const Waiting &w) { return w.id == id; });
    if (it != m_queue.end()) {
        m_queue.erase(it);
        Q_EMIT dropped(id);
    }
}

void ToastPresenter::dismissAll(Animated animated)
{
    // The queue is emptied first, or cards leaving below would make room for waiting toasts.
    while (!m_queue.empty()) {
        const quint64 id = m_queue.front().id;
        m_queue.pop_front();
        Q_EMIT dropped(id);
    }
    // Loops over a copy, since onLeft() erases from m_cards.
    const auto cards = m_cards;
    for (const auto &c : cards) {
        if (c)
            leave(c, ToastDismissReason::Programmatic, animated);
    }
}

void ToastPresenter::processQueue()
{
    // Handlers of shown() or dropped() may call show() again; that call just queues its toast, and
    // the loop already running picks it up.
    if (m_processing || !m_layer)
        return;
    m_processing = true;
    std::erase_if(m_cards, [](const auto &c) { return !c; });
    // Leaving cards still count until onLeft() removes them.
    while (!m_queue.empty() && int(m_cards.size()) < m_maxVisible) {
        Waiting next = std::move(m_queue.front());
        m_queue.pop_front();
        if (next.hasOwner && !next.owner) {
            Q_EMIT dropped(next.id);
            continue;
        }
        // Read before the toast is moved into the card.
        const std::chrono::milliseconds stay = next.toast.duration;
        auto *card = new ToastCard(next.id, std::move(next.toast), m_style, m_layer);
        m_cards.push_back(card);
        const quint64 id = next.id;
        connect(card, &ToastCard::dismissRequested, this, [this, card](ToastDismissReason reason) {
            leave(card, reason, Animated::Yes);
        });
        connect(card, &ToastCard::actionTriggered, this, [this, card] {
            // Dismiss first, then run: the action may open a page or another toast.
            const auto callback = card->toast().action ? card->toast().action->callback : std::function<void()>();
            leave(card, ToastDismissReason::Action, Animated::Yes);
            if (callback)
                callback();
        });
        connect(card, &ToastCard::left, this, [this, id](ToastDismissReason reason) { onLeft(id, reason); });
        if (stay.count() > 0) {
            connect(card, &ToastCard::entered, card, [this, card, stay] {
                // The time starts once the entrance is over. With the card as context, the timer
                // does nothing if the card is deleted first.
                QTimer::singleShot(stay, card, [this, card] { leave(card, ToastDismissReason::Timeout, Animated::Yes); });
            });
        }
        // The card needs its height and slot before enter(), which computes the hidden position
        // from them.
        relayout(Animated::Yes);
        m_layer->add(card, OverlayLayer::Level::Toast);
        // Under the toasts already shown, so that it slides in from behind them.
        if (m_cards.size() > 1 && m_cards[m_cards.size() - 2])
            card->stackUnder(m_cards[m_cards.size() - 2]);
        card->enter(Animated::Yes);
        Q_EMIT shown(id);
    }
    m_processing = false;
}

void ToastPresenter::relayout(Animated animated)
{
    if (!m_layer)
        return;
    const QRect area = m_layer->rect();
    const qreal width = std::max(0, area.width() - 2 * m_style.edgeInset);
    qreal y = m_style.topInset;
    for (const auto &c : m_cards) {
        if (!c)
            continue;
        c->place(m_style.edgeInset, y, width, animated);
        // With a top inset of 6, a height of 60 and a gap of 8, the second card rests at 74.
        y += c->cardHeight() + m_style.stackGap;
    }
}

void ToastPresenter::leave(ToastCard *card, ToastDismissReason reason, Animated animated)
{
    if (card && !card->leaving())
        card->leave(reason, animated);
}

void ToastPresenter::onLeft(quint64 id, ToastDismissReason reason)
{
    const auto it = std::find_if(m_cards.begin(), m_cards.end(), [id](const auto &c) { return c && c->id() == id; });
    if (it != m_cards.end()) {
        ToastCard *card = *it;
        m_cards.erase(it);
        card->hide();
        // This runs inside the card's own signal, so deletion waits for the event loop.
        card->deleteLater();
    }
    // Emitted after the removal, so visibleIds() no longer lists the toast.
    Q_EMIT dismissed(id, reason);
    relayout(Animated::Yes);
    processQueue();
}

} // namespace kelvra::ui

#include "moc_toast_presenter.cpp"
