#pragma once
// What the olympiad and ENEM one-at-a-time views share: the bank scope over their display
// notifier, the layout (progress bar, question area with pull-to-refresh, bottom bar, or
// a spinner while the list is empty), the current page clamped to the list, the page
// stopwatch and the moves between pages. Each view says how many questions there are,
// what keys the switch, and builds the card and the bar's top part.

#include "core/models/ai_question_attachment.h"
#include "features/screens/questions/controllers/view_stopwatch.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra {

class AnswerCellSignal;
class AnswerCompletionSteps;
class PageBottomBar;
class PageProgressBar;
class PageQuestionArea;
class QuestionsDisplayNotifier;
class QuestionsSpinner;
class QuestionsThemeScope;

// In attach mode the bank wraps each card with its attach strip (QuestionAttachSelectable
// over the bank's attach state); empty when the bank is not attaching.
using PageAttachWrap = std::function<QWidget *(QWidget *card, const AiQuestionAttachment &attachment)>;

class PageViewFrame : public QWidget {
    Q_OBJECT
public:
    ~PageViewFrame() override;

    [[nodiscard]] int currentPage() const { return m_currentPage; }
    // The current page clamped to the list; 0 when it is empty.
    [[nodiscard]] int safePage() const;
    [[nodiscard]] PageQuestionArea *area() const { return m_area; }
    [[nodiscard]] PageBottomBar *bottomBar() const { return m_bar; }
    [[nodiscard]] PageProgressBar *progressBar() const { return m_progress; }
    [[nodiscard]] bool showsSpinner() const;
    [[nodiscard]] const ViewStopwatch &stopwatch() const { return m_stopwatch; }

    // Moves to target: nothing outside the list; otherwise the stopwatch starts over, the
    // area jumps to its top, the page changes and the view tells its owner.
    void goTo(int target);

protected:
    PageViewFrame(QuestionsDisplayNotifier *notifier, QWidget *parent);

    // Sets the first page from the owner's index, clamped to the list; then builds.
    void start(int initialIndex);
    // The list changed: progress, bar, and the card when needsCard says so.
    void rebuild();
    // The current question's answer changed: its card and the bar.
    void rebuildQuestion();

    [[nodiscard]] virtual int count() const = 0;
    [[nodiscard]] virtual QString keyOf(int page) const = 0;
    // Whether what the card of page shows differs from what is shown.
    [[nodiscard]] virtual bool needsCard(int page) const = 0;
    [[nodiscard]] virtual QWidget *buildCard(int page) = 0;
    // The confirm button or the verdict; null for none.
    [[nodiscard]] virtual QWidget *buildBarTop(int page) = 0;
    // After a move: the owner's callback and the next page asked for.
    virtual void moved(int target) = 0;
    // Follows the answer of the question at page (and no other).
    virtual void watch(int page) = 0;
    virtual QCoro::Task<> refreshAction() = 0;

    ViewStopwatch &clock() { return m_stopwatch; }
    // Follows the answer of the question named key, and no other: its changes rebuild the
    // question. cellFor is asked for the answer's cell only when another question was
    // followed before.
    void followAnswer(const QString &key, const std::function<std::shared_ptr<AnswerCellSignal>()> &cellFor);

private:
    void showEmpty(bool empty);

    QuestionsThemeScope *m_scope;
    QWidget *m_content;
    PageProgressBar *m_progress = nullptr;
    PageQuestionArea *m_area;
    PageBottomBar *m_bar = nullptr;
    QuestionsSpinner *m_spinner;
    int m_currentPage = 0;
    ViewStopwatch m_stopwatch;
    std::shared_ptr<AnswerCellSignal> m_cell;
    QMetaObject::Connection m_cellConnection;
    QString m_watched;
};

} // namespace kelvra
