#pragma once
// Three tiles of equal width, 10 px apart: time per question, accuracy of the marked
// answers and points against the expectation, each with its detail as a tooltip.

#include "features/screens/simulations/widgets/results/result_figures.h"

#include <QWidget>

namespace kelvra {

class ResultFact : public QWidget {
    Q_OBJECT
public:
    explicit ResultFact(result_figures::Fact fact, QWidget *parent = nullptr);
    [[nodiscard]] const result_figures::Fact &fact() const { return m_fact; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    result_figures::Fact m_fact;
};

class ResultFacts : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;
    explicit ResultFacts(const SimulationResultModel &result, QWidget *parent = nullptr);
    [[nodiscard]] QList<ResultFact *> tiles() const;
};

} // namespace kelvra
