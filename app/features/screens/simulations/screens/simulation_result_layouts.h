#pragma once
// The two arrangements of a loaded result. Phone: one scrolling column of hero (compact),
// ENEM breakdown, question strip, facts and next steps. Desktop: a centred page at most
// 1180 px wide, the wide hero on top, then the strip, facts and breakdown on the left
// and the next steps in a 360 px column on the right. Every block sits in a reveal step
// of the screen's controller (hero 0, breakdown 1, strip and facts 2, next steps 3).
// They hold no state of their own.

#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_next_steps.h"
#include "features/screens/simulations/widgets/results/result_question_strip.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class ResultHero;
class SimRevealController;
class SimRevealStep;

struct ResultBlocks {
    SimulationResultModel result;
    QString roomId;
    SimRevealController *reveal = nullptr;
    ResultQuestionStrip::Loader stripLoader;
    std::function<void(QWidget *context)> openAnswerKey;
    ResultNextStepsHooks nextSteps;

    // Shown only for an ENEM result with at least one area score.
    [[nodiscard]] bool showsBreakdown() const;
};

class SimulationResultLayout : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QList<SimRevealStep *> steps() const;

protected:
    explicit SimulationResultLayout(QWidget *parent);
    QWidget *step(const ResultBlocks &blocks, int index, QWidget *child);
    QWidget *heroStep(const ResultBlocks &blocks, ResultHero *hero);
    QWidget *makeStrip(const ResultBlocks &blocks);
    void setPage(QWidget *page);

    QScrollArea *m_scroll;
};

class SimulationResultMobileScreen : public SimulationResultLayout {
    Q_OBJECT
public:
    explicit SimulationResultMobileScreen(const ResultBlocks &blocks, QWidget *parent = nullptr);
};

class SimulationResultDesktopScreen : public SimulationResultLayout {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1180;
    static constexpr int kSideColumn = 360;
    explicit SimulationResultDesktopScreen(const ResultBlocks &blocks, QWidget *parent = nullptr);
};

} // namespace kelvra
