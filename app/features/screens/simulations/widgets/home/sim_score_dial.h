#pragma once
// A still score dial: a ring filled by score / 100 (clamped to 0..1) in the hub's score
// colour over the dial track, stroke 9 % of the side with round caps, and the score
// itself ("72%") in white bold at 27 % of the side in the middle.

#include <QColor>
#include <QWidget>

namespace kelvra {

class SimScoreDial : public QWidget {
    Q_OBJECT
public:
    SimScoreDial(int score, qreal size, QWidget *parent = nullptr);

    [[nodiscard]] int score() const { return m_score; }
    [[nodiscard]] double fill() const;
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_score;
    qreal m_size;
};

} // namespace kelvra
