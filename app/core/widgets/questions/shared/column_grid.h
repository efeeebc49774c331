#pragma once
// Children in rows of equal-width cells, left to right, a fixed gap apart; the number of
// columns follows the width it is given. A short last row keeps the cell width (the cells
// it lacks stay empty). Each row is as high as its tallest child; children sit at the top.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class ColumnGrid : public QWidget {
    Q_OBJECT
public:
    using ColumnRule = std::function<int(qreal width)>;

    ColumnGrid(ColumnRule columns, int gap, QWidget *parent = nullptr);

    // Takes ownership.
    void addCell(QWidget *cell);
    [[nodiscard]] QList<QWidget *> cells() const;
    [[nodiscard]] int columnsFor(qreal width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The cell rectangles at a width; the total height in *height.
    [[nodiscard]] QList<QRect> place(int width, int *height) const;

    ColumnRule m_columns;
    int m_gap;
    QList<QPointer<QWidget>> m_cells;
};

} // namespace kelvra
