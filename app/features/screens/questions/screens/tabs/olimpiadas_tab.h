#pragma once
// The olympiad tab of the question bank: a view over the olympiad controller. The search
// bar and the active-filter chips (the rail inside the desktop workspace), the notice for
// a linked question that is not among the results, the list states, and the questions in
// one of the six layouts. Answering goes to the controller; an accepted, successful
// answer then runs the answer-completed hook and is recorded in the bank session. On the
// phone list each card's "Próxima" aims at the first later question not yet confirmed.

#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/screens/tabs/bank_tab_of.h"

#include <QCoroTask>

namespace kelvra {

class QuestionsController;
class ActiveFiltersBar;
class OlympiadFilterRail;

class OlimpiadasTab : public BankTabOf<OlympiadTabInputs, QuestionsController> {
    Q_OBJECT
public:
    explicit OlimpiadasTab(OlympiadTabInputs inputs, QWidget *parent = nullptr);
    ~OlimpiadasTab() override;


    // The filter with the value taken out of the set the group names; none for a group
    // the filter does not have.
    [[nodiscard]] static std::optional<QuestionFilterState> withoutValue(const QuestionFilterState &filter,
                                                                         const QString &group, const QVariant &value);
    // The card that question index's "Próxima" scrolls to: the first later question not
    // confirmed, else the next one; none for the last loaded question.
    [[nodiscard]] std::optional<int> nextTarget(int index) const;

protected:
    [[nodiscard]] ListFacts facts() const override;
    [[nodiscard]] QWidget *createChips() override;
    void syncChips() override;
    [[nodiscard]] bool filterEmpty() const override;
    [[nodiscard]] int activeFilterCount() const override;
    [[nodiscard]] QWidget *createRail() override;
    void syncRail() override;
    [[nodiscard]] bool wantsNotice() const override;
    [[nodiscard]] QWidget *createNotice() override;
    [[nodiscard]] QString emptyStateKey() const override;
    [[nodiscard]] QWidget *createEmptyState() override;
    [[nodiscard]] QWidget *createPageView(std::optional<int> keepPage) override;
    [[nodiscard]] int currentPage(QWidget *pageView) const override;
    void bindCard(BankCardSlot *slot, int index, int row) override;
    void releaseCard(BankCardSlot *slot) override;
    [[nodiscard]] int cardCap(BankTabLayout layout) const override;
    [[nodiscard]] QString endText() const override;

private:
    void removeFilter(const QString &group, const QVariant &value) override;
    void goNext(const QString &questionId);
    // "Próxima" of the question's card; none without withNext.
    [[nodiscard]] std::function<void()> nextAction(const QString &questionId, bool withNext);
    [[nodiscard]] QWidget *buildCard(const QString &questionId, bool withNext, QWidget *parent);

    QPointer<ActiveFiltersBar> m_chips;
    QPointer<OlympiadFilterRail> m_rail;
};

} // namespace kelvra
