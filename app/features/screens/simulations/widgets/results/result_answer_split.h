#pragma once
// Right, wrong and blank answers as one rounded bar of up to three segments (weights in
// thousandths of the total, each at least one) with the three counts under it, all three
// always listed. At most 460 px wide.

#include "features/screens/simulations/widgets/results/result_figures.h"

#include <QWidget>

namespace kelvra {

class ResultAnswerSplit : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 460;

    explicit ResultAnswerSplit(const SimulationResultModel &result, QWidget *parent = nullptr);

    [[nodiscard]] const result_figures::AnswerSplit &split() const { return m_split; }
    // The segments' boxes at the current width, right, wrong, blank; empty for a count of 0.
    [[nodiscard]] std::array<QRectF, 3> segments() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    result_figures::AnswerSplit m_split;
    std::array<int, 3> m_weights{};
    std::array<QString, 3> m_legend;
};

} // namespace kelvra
