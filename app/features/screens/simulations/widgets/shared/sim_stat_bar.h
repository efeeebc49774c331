#pragma once
// A bar that fills from the left to a fraction (0..1) over 900 ms when first shown, on a
// rounded track, with a glow under the fill and optionally a marker tick at a fraction
// of the width.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class SimStatBar : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMarkerWidth = 2;
    static constexpr qreal kMarkerRadius = 1;
    static constexpr double kFillFrom = 0.75;   // opacity of the gradient's left end
    static constexpr double kGlowOpacity = 0.35;
    static constexpr qreal kGlowBlur = 6;

    SimStatBar(double fill, QColor color, int height, std::optional<double> marker = std::nullopt,
               std::optional<QColor> markerColor = std::nullopt, QWidget *parent = nullptr);

    void setFill(double fill);
    [[nodiscard]] double shownFill() const { return m_fill.value(); }
    // Where things are drawn for the current width: the fill's right edge and the tick.
    [[nodiscard]] qreal fillRight() const;
    [[nodiscard]] std::optional<QRectF> markerRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillTo(double fill);

    double m_target;
    QColor m_color;
    std::optional<double> m_marker;
    QColor m_markerColor;
    ui::ValueAnimation m_fill{0};
    bool m_started = false;
};

} // namespace kelvra
