#pragma once
// A four-bar gauge standing on one base line: bars up to the level are lit, and each bar
// fades its colour a little later than the one before, so a rising level sweeps right.

#include "platform/ui/animation.h"

#include <QRectF>
#include <QWidget>
#include <array>

namespace kelvra {

class IntensityBars : public QWidget {
    Q_OBJECT
public:
    explicit IntensityBars(int level = 0, qreal size = 22, QWidget *parent = nullptr);

    void setLevel(int level); // 0 to 4
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] qreal gaugeSize() const { return m_size; }
    // Bar i (1 to 4) in the widget's coordinates.
    [[nodiscard]] QRectF barRect(int i) const;
    // The colour bar i is drawn in now.
    [[nodiscard]] QColor barColor(int i) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_level;
    qreal m_size;
    std::array<ui::ValueAnimation, 4> m_lit; // 0 idle, 1 lit
};

} // namespace kelvra
