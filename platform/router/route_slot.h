#pragma once
// One stack entry on screen: a page, or a modal route's barrier with its content.
// While a transition runs the content is parked out of sight and the slot paints a
// snapshot of it through the transition; paintEvent only reads the progress.

#include "platform/router/modal_route.h"
#include "platform/router/page_transition.h"

#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace kelvra::detail {

class RouteSlot : public QWidget {
    Q_OBJECT
public:
    RouteSlot(quint64 id, QWidget *parent);

    [[nodiscard]] quint64 id() const { return m_id; }
    void setContent(QWidget *content);
    [[nodiscard]] QWidget *content() const { return m_content.data(); }
    void setModal(const ModalRoute &route);
    [[nodiscard]] bool isModal() const { return m_modal; }
    void setTransition(PageTransitionPtr transition) { m_transition = std::move(transition); }

    // Starts the transition in direction; false when there is none to play (no
    // duration, reduced motion, no content), and the slot is then at rest at once.
    bool animate(TransitionDirection direction);
    // Jumps a running transition to its end (animationFinished is emitted).
    void finishAnimation();
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    [[nodiscard]] QRect contentRect() const;

    // The widget inside the slot that had the keyboard focus when the slot was last seen
    // holding it; null once that widget is gone or has left the slot.
    void rememberFocus(QWidget *widget) { m_focus = widget; }
    [[nodiscard]] QWidget *rememberedFocus() const { return m_focus && isAncestorOf(m_focus) ? m_focus.data() : nullptr; }

Q_SIGNALS:
    void animationFinished();
    void barrierTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutContent();
    void endAnimation();

    quint64 m_id;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_focus;
    bool m_modal = false;
    QColor m_barrierColor;
    ModalRoute::Placement m_placement;
    PageTransitionPtr m_transition;
    QVariantAnimation m_animation;
    QPixmap m_snapshot;
    qreal m_linear = 1.0;
    TransitionDirection m_direction = TransitionDirection::Forward;
    bool m_animating = false;
    bool m_pressOnBarrier = false;
};

} // namespace kelvra::detail
