#pragma once
// The question's figure box: a dark rounded box holding the grid figure centred in a
// 168 × 140 area.

#include "features/user/presentation/stages/grid_polygon_painter.h"

#include <QWidget>

namespace kelvra::stage {

class QuestionFigure : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kArea{168, 140};

    explicit QuestionFigure(QWidget *parent = nullptr);
    // Where the figure is drawn, in this widget.
    [[nodiscard]] QRectF areaRect() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridPolygonPainter m_painter;
};

} // namespace kelvra::stage
