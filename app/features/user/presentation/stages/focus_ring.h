#pragma once
// The focus stage's pomodoro ring with the time and its caption in the middle. It
// repaints only when the ring's progress changes.

#include "features/user/presentation/stages/ring_painter.h"

#include <QWidget>

namespace kelvra::stage {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 150;

    explicit FocusRing(QWidget *parent = nullptr);

    void setProgress(double progress);
    [[nodiscard]] double progress() const { return m_painter.progress(); }
    // How many repaints the ring has asked for.
    [[nodiscard]] int repaintRequests() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RingPainter m_painter;
    int m_repaints = 0;
};

} // namespace kelvra::stage
