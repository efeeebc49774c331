#pragma once
// The olympiad questions the bank has loaded, one at a time: the card of the current
// question (its own answer panel for discursive ones), and below it the confirm button or
// the verdict with the counter and "Anterior"/"Próxima". The list, the answer states,
// submitting and paging belong to the controller; the view owns the page, the page's
// stopwatch and the scroll position. Reaching one of the last three loaded questions asks
// for the next page.

#include "features/screens/questions/controllers/question_answer_state.h"
#include "core/models/question_model.h"
#include "features/screens/questions/widgets/page/page_view_frame.h"

#include <memory>

namespace kelvra {

class AnswerCellSignal;
class QuestionsController;

class QuestionPageViewMode : public PageViewFrame {
    Q_OBJECT
public:
    struct Inputs {
        QuestionsController *controller = nullptr;
        QuestionsDisplayNotifier *displayNotifier = nullptr;
        int initialIndex = 0;
        std::function<void(int)> onPageChanged;
        std::function<QCoro::Task<>()> onRefresh;
        PageAttachWrap attach;
        AnswerCompletionSteps *completionSteps = nullptr;  // null: the application's
        // After the common after-answer work of a confirmed successful answer, with whether
        // it was right (the bank's visit records it); none: nothing.
        std::function<void(bool correct)> onAnswered;
    };

    explicit QuestionPageViewMode(Inputs inputs, QWidget *parent = nullptr);
    ~QuestionPageViewMode() override;

    // Confirms the current question with the page's time (nothing while it is sent).
    QCoro::Task<> confirmAnswer();

    // The letter of the result's correct alternative among the question's, if any.
    [[nodiscard]] static std::optional<QString> correctLetter(const QuestionModel &question,
                                                              const std::optional<AnswerResult> &result);
    static constexpr int kLoadAhead = 3;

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
    QPointer<QuestionsController> m_ctrl;
    std::optional<QuestionModel> m_shownQuestion;
    QuestionAnswerState m_shownState;
};

} // namespace kelvra
