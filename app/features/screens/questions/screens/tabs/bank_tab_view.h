#pragma once
// What both bank tabs are made of, whatever their controller: the column (search bar,
// chips outside the workspace, an optional notice, the content), the desktop workspace
// with the filter rail from 1100 px of the tab's own width, the content chosen by its
// rules in order, and the list in one of its layouts or the one-at-a-time view. The tab
// keeps no data of its own: each controller notification applies what the controller
// now holds, touching only what changed, so a reload keeps the old list on screen until
// the new page replaces it and an answer redraws only its own card.

#include "features/screens/questions/screens/tabs/bank_tab_inputs.h"
#include "features/screens/questions/screens/tabs/bank_tab_rules.h"
#include "features/screens/questions/widgets/page/page_view_frame.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class BankCardSlot;
class BankQuestionList;
class BankTabColumn;
class BankWorkspace;
class QuestionsSearchBar;

class BankTabView : public QWidget {
    Q_OBJECT
public:
    ~BankTabView() override;

    [[nodiscard]] BankTabLayout currentLayout() const { return m_layout; }
    [[nodiscard]] BankTabContent currentContent() const { return m_content; }
    [[nodiscard]] BankWorkspace *workspace() const;
    [[nodiscard]] BankTabColumn *column() const { return m_column; }
    [[nodiscard]] QuestionsSearchBar *searchBar() const { return m_searchBar; }
    // The list on screen; null in the other states and in page mode.
    [[nodiscard]] BankQuestionList *questionList() const;
    // The one-at-a-time view on screen, else null.
    [[nodiscard]] QWidget *pageView() const;

protected:
    // What the column reads of the controller.
    struct ListFacts {
        bool loading = false;
        bool loadingMore = false;
        bool hasMore = true;
        std::optional<QString> error;
        std::optional<QString> loadMoreError;
        QStringList questionIds;  // in order
    };

    // The facts of a bank controller: its flags and its questions' ids in order, as idText
    // writes each; none without a controller.
    template<typename Controller, typename IdText>
    [[nodiscard]] static ListFacts factsOf(const Controller *c, IdText idText)
    {
        ListFacts f;
        if (!c)
            return f;
        f.loading = c->isLoading();
        f.loadingMore = c->isLoadingMore();
        f.hasMore = c->hasMore();
        f.error = c->error();
        f.loadMoreError = c->loadMoreError();
        f.questionIds.reserve(c->questions().size());
        for (const auto &q : c->questions())
            f.questionIds << idText(q.id);
        return f;
    }

    // What the one-at-a-time view takes from the common inputs: the display, pull to
    // refresh, the card wrap while picking for the tutor chat, the answer-completed hook,
    // and the visit that counts its answers as the lists do.
    template<typename PageInputs>
    void fillPageInputs(PageInputs &in) const
    {
        in.displayNotifier = m_common.display;
        in.onRefresh = m_common.refresh;
        in.attach = pageAttach();
        in.completionSteps = m_common.completionSteps;
        in.onAnswered = pageAnswerRecorder();
    }

    BankTabView(BankTabCommonInputs common, QWidget *parent);

    // Builds the column; the derived tab calls it once its own inputs are set.
    void start();
    // Applies new common inputs, then syncs.
    void applyCommon(BankTabCommonInputs common);
    [[nodiscard]] const BankTabCommonInputs &common() const { return m_common; }
    // Applies what the controller holds now.
    void sync();
    // The empty state's clear action: the search field emptied, then clearAll.
    void clearSearchFieldThen(const std::function<void()> &clearAll);
    void runRefresh();
    [[nodiscard]] PageAttachWrap pageAttach() const;
    [[nodiscard]] std::function<void(bool correct)> pageAnswerRecorder() const;

    [[nodiscard]] virtual ListFacts facts() const = 0;
    virtual void searchChanged(const QString &text) = 0;
    // The chip bar, made once; sync shows it (outside the workspace) when filterEmpty is false.
    [[nodiscard]] virtual QWidget *createChips() = 0;
    virtual void syncChips() = 0;
    [[nodiscard]] virtual bool filterEmpty() const = 0;
    [[nodiscard]] virtual int activeFilterCount() const = 0;
    // The rail of each new workspace, and its state at every sync.
    [[nodiscard]] virtual QWidget *createRail() = 0;
    virtual void syncRail() = 0;
    // The notice between the chips and the content, when one shows now.
    [[nodiscard]] virtual bool wantsNotice() const { return false; }
    [[nodiscard]] virtual QWidget *createNotice() { return nullptr; }
    // The empty state, built again whenever its key changes.
    [[nodiscard]] virtual QString emptyStateKey() const = 0;
    [[nodiscard]] virtual QWidget *createEmptyState() = 0;
    // keepPage: the page to stay on when the view is built again for a new attach state.
    [[nodiscard]] virtual QWidget *createPageView(std::optional<int> keepPage) = 0;
    [[nodiscard]] virtual int currentPage(QWidget *pageView) const = 0;
    virtual void bindCard(BankCardSlot *slot, int index, int row) = 0;
    virtual void releaseCard(BankCardSlot *slot);
    [[nodiscard]] virtual int cardCap(BankTabLayout layout) const = 0;
    [[nodiscard]] virtual QString endText() const = 0;
    virtual void retryLoadMore() = 0;

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void syncStructure();
    void syncContent();
    void showQuestions(const ListFacts &facts);
    [[nodiscard]] QWidget *workspaceList(int columns);
    [[nodiscard]] static bool attachLookChanged(const std::optional<QuestionAttachMode> &a,
                                                const std::optional<QuestionAttachMode> &b);

    BankTabCommonInputs m_common;
    QVBoxLayout *m_root = nullptr;
    BankTabColumn *m_column = nullptr;
    QuestionsSearchBar *m_searchBar = nullptr;
    QPointer<BankWorkspace> m_workspace;
    QPointer<QuestionsDisplayNotifier> m_display;
    QMetaObject::Connection m_displayConnection;
    int m_workspaceColumns = 1;
    BankTabLayout m_layout = BankTabLayout::phoneList;
    BankTabContent m_content = BankTabContent::skeleton;
    bool m_hasContent = false;
    QString m_stateKey;  // of the state view on screen
    QPointer<BankQuestionList> m_list;
    QPointer<QWidget> m_page;
    QStringList m_shownIds;
    bool m_syncing = false;
    bool m_started = false;
};

} // namespace kelvra
