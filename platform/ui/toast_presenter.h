#pragma once
// Toasts at the top of a window. Messages queue first in, first out; up to maxVisible
// cards are on screen at once (one by default: a new toast never interrupts the one
// shown) and at most maxWaiting wait, the oldest waiting one dropped first. A card
// stays for its duration after its entrance, and leaves on a tap, a swipe, its action
// or a dismiss call; its slot frees when it has left, and the next one comes in.

#include "platform/ui/animation.h"
#include "platform/ui/toast.h"

#include <QObject>
#include <QPointer>
#include <deque>
#include <vector>

namespace kelvra::ui {

class OverlayLayer;
class ToastCard;

class ToastPresenter : public QObject {
    Q_OBJECT
public:
    // The presenter of the window that holds widget, made on first use.
    [[nodiscard]] static ToastPresenter *of(QWidget *widget);

    void setStyle(const ToastStyle &style);
    [[nodiscard]] const ToastStyle &style() const { return m_style; }
    void setLimits(int maxVisible, int maxWaiting);

    // Queues a toast and returns its id. With an owner, the toast is dropped if the
    // owner is gone by the time its turn comes.
    quint64 show(Toast toast, QObject *owner = nullptr);
    // Dismisses a shown toast, or drops a waiting one.
    void dismiss(quint64 id, Animated animated = Animated::Yes);
    // Drops every waiting toast and dismisses those on screen.
    void dismissAll(Animated animated = Animated::Yes);

    // Toasts on screen (leaving ones included), top to bottom.
    [[nodiscard]] QList<quint64> visibleIds() const;
    [[nodiscard]] int waitingCount() const { return int(m_queue.size()); }
    [[nodiscard]] ToastCard *card(quint64 id) const;

Q_SIGNALS:
    void shown(quint64 id);
    void dismissed(quint64 id, kelvra::ui::ToastDismissReason reason);
    void dropped(quint64 id);

private:
    explicit ToastPresenter(OverlayLayer *layer);
    void processQueue();
    void relayout(Animated animated);
    void leave(ToastCard *card, ToastDismissReason reason, Animated animated);
    void onLeft(quint64 id, ToastDismissReason reason);

    struct Waiting {
        quint64 id;
        Toast toast;
        QPointer<QObject> owner;
        bool hasOwner;
    };
    QPointer<OverlayLayer> m_layer;
    ToastStyle m_style;
    std::deque<Waiting> m_queue;
    std::vector<QPointer<ToastCard>> m_cards;
    int m_maxVisible = 1;
    int m_maxWaiting = 3;
    quint64 m_nextId = 1;
    bool m_processing = false;
};

} // namespace kelvra::ui
