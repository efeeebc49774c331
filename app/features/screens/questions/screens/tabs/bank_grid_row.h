#pragma once
// One row of a bank grid: question 2i on the left and 2i + 1 on the right, two equal
// columns, top-aligned, the row centred within a cap and side margins. In the simple card
// style a row of two cards has a 1-px line down its middle, 16 px short of the row's top
// and bottom, in the subtle border colour.

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class BankCardSlot;

class BankGridRow : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr int kDividerInset = 16;
    static constexpr int kDividerWidth = 1;

    explicit BankGridRow(QWidget *parent = nullptr);

    // cap 0: no cap.
    void setPlacement(int cap, int sideMargin);
    [[nodiscard]] BankCardSlot *left() const { return m_left; }
    [[nodiscard]] BankCardSlot *right() const { return m_right; }
    // Both cells hold a card and the style is simple.
    [[nodiscard]] bool showsDivider() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRect rowRect(int width) const;
    // The column between the cells, the row's height.
    [[nodiscard]] QRect dividerStrip() const;
    void place();

    BankCardSlot *m_left;
    BankCardSlot *m_right;
    int m_cap = 0;
    int m_margin = 0;
};

} // namespace kelvra
