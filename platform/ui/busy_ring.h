#pragma once
// The turning progress ring of every busy state: an open arc in one colour that turns while
// the widget is shown, never larger than its side. Features give it their colour, stroke and pace; a button that draws
// its own busy state paints the same arc with paintBusyArc.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <chrono>

class QPainter;

namespace kelvra::ui {

struct BusyRingStyle {
    QColor color;
    qreal stroke = 2.5;     // pen width in pixels
    qreal strokeShare = 0;  // when set, the pen is this share of the side (never under `stroke`)
    qreal inset = -1;       // the arc's box inside the square; half the pen when negative
    int sweepDegrees = 270; // how much of the circle is drawn
    std::chrono::milliseconds period{1000}; // one full turn
    bool turnsWhenReduced = true;           // keeps turning under reduced motion
    bool fixedSize = true;                  // else the widget may grow, the ring centred in it
};

// The arc at phase (0..1 of a turn) in ring, turning clockwise.
void paintBusyArc(QPainter &p, const QRectF &ring, const QColor &ink, qreal stroke, double phase, int sweepDegrees = 270);

class BusyRing : public QWidget {
    Q_OBJECT
public:
    BusyRing(int side, BusyRingStyle style, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    [[nodiscard]] const BusyRingStyle &style() const { return m_style; }
    [[nodiscard]] QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_side;
    BusyRingStyle m_style;
    ValueAnimation m_turn{0};
};

} // namespace kelvra::ui
