#pragma once
// The detail cards of "Sobre a questão": one card per item (icon and label in capitals on
// the first line, the value below in the item colour, at most two lines), in a grid of a
// fixed number of columns, 12 apart.
//
//   ┌───────────────────┐ surfaceLight, border: item colour 25 %, radius 12
//   │ ◷ ANO             │ icon 14, label 11 semibold textTertiary
//   │ 2021              │ value 15 bold, item colour
//   └───────────────────┘ padding 12

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "core/widgets/questions/stats/question_stat_items.h"

namespace kelvra {

class ColumnGrid;

class QuestionStatCard : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionStatCard(QuestionStatItem item, QWidget *parent = nullptr);

    [[nodiscard]] const QuestionStatItem &item() const { return m_item; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QuestionStatItem m_item;
};

// The cards of items in `columns` equal columns.
[[nodiscard]] ColumnGrid *questionStatGrid(const QList<QuestionStatItem> &items, int columns, QWidget *parent = nullptr);
inline constexpr int kQuestionStatGap = 12;

} // namespace kelvra
