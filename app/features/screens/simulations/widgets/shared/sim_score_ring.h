#pragma once
// A score ring: fills to the score (percent, clamped to 0..100) over 900 ms when first
// shown, and from where it is to a new score; the child sits in its centre.

#include "features/screens/simulations/widgets/shared/sim_ring_painter.h"
#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class SimScoreRing : public QWidget {
    Q_OBJECT
public:
    SimScoreRing(double scorePercent, QColor color, int size, qreal strokeWidth, QWidget *child = nullptr,
                 QWidget *parent = nullptr);

    void setScore(double scorePercent);
    // Fills from empty to the score again, from now.
    void restart();
    // The drawn progress, 0..1.
    [[nodiscard]] double progress() const { return m_progress.value(); }
    [[nodiscard]] double targetProgress() const;
    [[nodiscard]] SimRingPainter painter() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillTo(double progress);
    void onFrame();

    double m_score;
    QColor m_color;
    qreal m_stroke;
    ui::ValueAnimation m_progress{0};
    SimRingPainter m_painted;
    bool m_started = false;
};

} // namespace kelvra
