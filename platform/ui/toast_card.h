#pragma once
// One toast on screen. The presenter places it (a rest rectangle in the overlay) and
// tells it to enter or leave; the card animates its own position and opacity, draws
// itself with its shadow, and reports taps, swipes and its action as requests.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"
#include "platform/ui/toast.h"

#include <QPointer>
#include <QWidget>

namespace kelvra::ui {

class ToastActionButton;

class ToastCard : public QWidget {
    Q_OBJECT
public:
    ToastCard(quint64 id, Toast toast, const ToastStyle &style, QWidget *parent = nullptr);
    ~ToastCard() override;

    [[nodiscard]] quint64 id() const { return m_id; }
    [[nodiscard]] const Toast &toast() const { return m_toast; }

    // The card's rectangle at rest is (x, y, width, cardHeight()); moves animate.
    void place(qreal x, qreal y, qreal width, Animated animated);
    [[nodiscard]] qreal cardHeight() const { return m_cardHeight; }
    // The card's rectangle as drawn now, in the parent's coordinates.
    [[nodiscard]] QRectF cardRect() const;
    // 1 at rest on screen, 0 out of view.
    [[nodiscard]] qreal presence() const { return m_presence.value(); }

    void enter(Animated animated);
    void leave(ToastDismissReason reason, Animated animated);
    [[nodiscard]] bool leaving() const { return m_leaving; }

Q_SIGNALS:
    void entered();
    void left(kelvra::ui::ToastDismissReason reason);
    void dismissRequested(kelvra::ui::ToastDismissReason reason);
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void relayout();
    void reposition();
    [[nodiscard]] qreal opacity() const;

    quint64 m_id;
    Toast m_toast;
    ToastStyle m_style;
    QColor m_accent;
    TextBlock m_title;
    TextBlock m_message;
    QPointer<ToastActionButton> m_action;

    qreal m_x = 0;
    qreal m_width = 0;
    qreal m_cardHeight = 0;
    QPointF m_textOrigin;        // relative to the card's top left
    qreal m_messageTop = 0;      // relative to the text origin
    ValueAnimation m_presence{0};
    ValueAnimation m_slotY{0};
    ValueAnimation m_swipe{0};
    bool m_placed = false;
    bool m_leaving = false;
    ToastDismissReason m_leaveReason = ToastDismissReason::Programmatic;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_moved = false;
    QPointF m_pressPos;
    qreal m_swipeAtPress = 0;
};

} // namespace kelvra::ui
