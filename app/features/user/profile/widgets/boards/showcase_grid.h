#pragma once
// The cell grids of the showcase boards: every cell exactly (width − gaps) ÷ columns
// wide, the column count a function of the grid's width, each row as tall as its tallest
// cell, rows a fixed gap apart; a short last row can be centred. The grid owns the cells.
//
//   |cell|gap|cell|gap|cell|
//   ------ row gap --------
//     |cell|gap|cell|          ← centred when asked

#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

struct ShowcaseGridSpec {
    std::function<int(int width)> columns; // at least 1
    int columnGap = 0;
    int rowGap = 0;
    bool centreLastRow = false;
};

class ShowcaseGrid : public QWidget {
    Q_OBJECT
public:
    explicit ShowcaseGrid(ShowcaseGridSpec spec, QWidget *parent = nullptr);

    void addCell(QWidget *cell);
    [[nodiscard]] const QList<QWidget *> &cells() const { return m_cells; }
    [[nodiscard]] int columnsAt(int width) const;
    // (width − (columns − 1) × gap) ÷ columns.
    [[nodiscard]] double cellWidthAt(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Lays the cells out at that width (when apply) and answers the height.
    int place(int width, bool apply) const;

    ShowcaseGridSpec m_spec;
    QList<QWidget *> m_cells;
};

} // namespace kelvra
