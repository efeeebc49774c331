#pragma once
// The ENEM questions the bank has loaded, one at a time, as the olympiad view does, with
// its differences: the switch is keyed by the page index (a refresh that puts another
// question at the same index swaps it in without the transition), a refresh keeps the
// page's clock running, the next page is asked for from the last two, nobody is told of
// moves, and the verdict in the bar carries no XP.

#include "features/screens/questions/controllers/enem_answer_state.h"
#include "core/models/enem_question_model.h"
#include "features/screens/questions/widgets/page/page_view_frame.h"

#include <memory>

namespace kelvra {

class AnswerCellSignal;
class EnemController;

class EnemPageViewMode : public PageViewFrame {
    Q_OBJECT
public:
    struct Inputs {
        EnemController *controller = nullptr;
        QuestionsDisplayNotifier *displayNotifier = nullptr;
        int initialIndex = 0;
        std::function<QCoro::Task<>()> onRefresh;
        PageAttachWrap attach;
        AnswerCompletionSteps *completionSteps = nullptr;  // null: the application's
        // After the common after-answer work of a confirmed successful answer, with whether
        // it was right (the bank's visit records it); none: nothing.
        std::function<void(bool correct)> onAnswered;
    };

    explicit EnemPageViewMode(Inputs inputs, QWidget *parent = nullptr);
    ~EnemPageViewMode() override;

    // Confirms the current question with the page's time, only with a letter chosen and
    // nothing being sent.
    QCoro::Task<> confirmAnswer();

    static constexpr int kLoadAhead = 2;

protected:
    int count() const override;
    QString keyOf(int page) const override;
    bool needsCard(int page) const override;
    QWidget *buildCard(int page) override;
    QWidget *buildBarTop(int page) override;
    void moved(int target) override;
    void watch(int page) override;
    QCoro::Task<> refreshAction() override;

private:
    Inputs m_in;
    QPointer<EnemController> m_ctrl;
    std::optional<EnemQuestionModel> m_shownQuestion;
    EnemAnswerState m_shownState;
};

} // namespace kelvra
