#pragma once
// "Sobre a questão": the question's facts as a grid of small cards (three columns in the
// dialog, two in the sheet) and, when it has tags, the "TAGS" chips below.

#include "core/models/question_model.h"
#include "core/widgets/questions/stats/question_stat_card.h"
#include "core/widgets/questions/stats/question_stat_items.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class ColumnGrid;

class QuestionStatsBody : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    // palette: the notifier of the scope the body will be shown in (the colours of the
    // items are taken from it once).
    QuestionStatsBody(const QuestionModel &question, int columns, const QuestionsDisplayNotifier &palette,
                      QWidget *parent = nullptr);
    [[nodiscard]] ColumnGrid *grid() const { return m_grid; }
    [[nodiscard]] QList<QuestionStatCard *> cards() const;
    [[nodiscard]] bool hasTags() const { return m_tags != nullptr; }
    // The width of each card at a width available to the grid: (width − (c − 1) × 12) ÷ c.
    [[nodiscard]] static qreal cardWidth(qreal available, int columns);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    ColumnGrid *m_grid = nullptr;
    QWidget *m_tags = nullptr;
};

} // namespace kelvra
