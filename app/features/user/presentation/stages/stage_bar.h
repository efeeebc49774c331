#pragma once
// A pill-shaped progress track with a gradient fill anchored at its left. The fill grows
// from zero when the bar is built and glides to each new value; under reduced motion it
// jumps.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class StageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGlide{760};
    // Drawn instead of an empty fill, so a zero value keeps its shape but shows nothing.
    static constexpr double kEmptyFactor = 0.0001;

    StageBar(double value, QColor from, QColor to, int height, QWidget *parent = nullptr);

    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }
    // The fill's share of the track as drawn now, and its width in pixels.
    [[nodiscard]] double fillFactor() const;
    [[nodiscard]] qreal fillWidth() const { return fillFactor() * width(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void glideTo(double value);

    double m_value;
    QColor m_from;
    QColor m_to;
    int m_height;
    ui::ValueAnimation m_fill;
};

} // namespace kelvra
