#pragma once
// Two question-by-question blocks of one attempt: the seconds on each question against
// the student's average (calling out a slow wrong answer), and the map of every
// question whose cells open that question's detail.

#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_takeaway.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {


class MySimPace : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE1E0;
    static constexpr double kSlowFactor = 1.5;

    explicit MySimPace(const MySimView &view, QWidget *parent = nullptr);

    // The answered wrong question with the most seconds (lower number on a tie), when
    // its seconds are above 1.5 × the average as real numbers; else none.
    [[nodiscard]] static std::optional<MySimQuestion> slowestWrong(const MySimView &view);
    [[nodiscard]] static MySimTakeaway takeaway(const MySimView &view);
    [[nodiscard]] static QStringList legendFor(const MySimView &view);
    // Seconds to the nearest integer (halves away from zero) and "s".
    [[nodiscard]] static QString secondsText(double seconds);

    [[nodiscard]] StatsQuestionBarChart *chart() const { return m_chart; }

private:
    QPointer<StatsQuestionBarChart> m_chart;
};

class MySimQuestionMap : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE0FF;
    static constexpr int kGoldFrom = 70;

    explicit MySimQuestionMap(const MySimView &view, QWidget *parent = nullptr);

    // Answered, wrong and with a global percent of 70 or more.
    [[nodiscard]] static int goldCount(const MySimView &view);
    [[nodiscard]] static std::optional<MySimTakeaway> takeaway(const MySimView &view);
    // The question's detail: the dialog from a window of 700, else the sheet.
    void openDetail(QWidget *context, int number) const;

    [[nodiscard]] StatsQuestionGrid *grid() const { return m_grid; }

private:
    QList<MySimQuestion> m_questions;
    QPointer<StatsQuestionGrid> m_grid;
};

} // namespace kelvra
