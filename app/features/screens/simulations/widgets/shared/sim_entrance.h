#pragma once
// A staggered entrance: the first time the view is shown, its child fades in and slides
// to its place from an offset, 420 ms after a delay of 60 ms per position (at most eight).
// Under reduced motion the child shows at once. It animates once in its life.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class SimEntrance : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxStagger = 8;
    static constexpr int kStaggerMs = 60;

    // The child is taken over; dy and dx are the offsets it slides in from.
    SimEntrance(QWidget *child, int index, qreal dy = 16, qreal dx = 0, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] int index() const { return m_index; }
    // A new position, for views that know it only once laid out; no effect once shown.
    void setIndex(int index) { m_index = index; }
    // The wait before the animation for a position.
    [[nodiscard]] static int delayMs(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QWidget> m_child;
    int m_index;
    qreal m_dy;
    qreal m_dx;
    bool m_started = false;
};

} // namespace kelvra
