#pragma once
// The ENEM tab of the question bank: a view over the ENEM controller, built as the
// olympiad tab is (search bar, chips or the rail in the workspace, the list states, the
// six layouts), with its own differences: no linked-question notice, cards capped at
// 960 px in every single-column desktop layout, a "Próxima" on every card but the last in
// every layout, which moves the list 600 px down, and the one-at-a-time view opening at
// the first question.

#include "features/screens/questions/models/enem_filter_state.h"
#include "features/screens/questions/screens/tabs/bank_tab_of.h"

namespace kelvra {

class EnemController;
class EnemActiveFiltersBar;
class EnemFilterRail;

class EnemTab : public BankTabOf<EnemTabInputs, EnemController> {
    Q_OBJECT
public:
    explicit EnemTab(EnemTabInputs inputs, QWidget *parent = nullptr);
    ~EnemTab() override;


    // The filter with the value taken out of the group ("language" clears the language);
    // none for a group the filter does not have.
    [[nodiscard]] static std::optional<EnemFilterState> withoutValue(const EnemFilterState &filter, const QString &group,
                                                                     const QVariant &value);

protected:
    [[nodiscard]] ListFacts facts() const override;
    [[nodiscard]] QWidget *createChips() override;
    void syncChips() override;
    [[nodiscard]] bool filterEmpty() const override;
    [[nodiscard]] int activeFilterCount() const override;
    [[nodiscard]] QWidget *createRail() override;
    void syncRail() override;
    [[nodiscard]] QString emptyStateKey() const override;
    [[nodiscard]] QWidget *createEmptyState() override;
    [[nodiscard]] QWidget *createPageView(std::optional<int> keepPage) override;
    [[nodiscard]] int currentPage(QWidget *pageView) const override;
    void bindCard(BankCardSlot *slot, int index, int row) override;
    [[nodiscard]] int cardCap(BankTabLayout layout) const override;
    [[nodiscard]] QString endText() const override;

private:
    void removeFilter(const QString &group, const QVariant &value) override;
    void goNext();
    // "Próxima" of a card; none without withNext.
    [[nodiscard]] std::function<void()> nextAction(bool withNext);
    [[nodiscard]] QWidget *buildCard(qint64 questionId, bool withNext, QWidget *parent);

    QPointer<EnemActiveFiltersBar> m_chips;
    QPointer<EnemFilterRail> m_rail;
};

} // namespace kelvra
