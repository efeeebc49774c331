#pragma once
// The lazily built list of a bank tab, in one of its five list layouts: one card per row
// (or two per grid row) and the footer as the last row, inside pull-to-refresh. Only the
// rows in view are alive; a row scrolled away is recycled and its cards are released.
// The tab says how a card is bound to a question; the list places the cards (the card cap,
// the grid's cap and side margins) and re-measures a row whenever its cards change.

#include "features/screens/questions/screens/tabs/bank_tab_rules.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra {

class BankCardSlot;
class BankListFooterView;

namespace ui {
class ListScrollHandle;
class VirtualList;
}

class BankQuestionList : public QWidget {
    Q_OBJECT
public:
    struct Cards {
        // Shows question `index` in slot, which sits in list row `row`.
        std::function<void(BankCardSlot *slot, int index, int row)> bind;
        // The slot's row was recycled, or its cell is empty now.
        std::function<void(BankCardSlot *slot)> release;
    };
    struct Arrangement {
        BankTabLayout layout = BankTabLayout::phoneList;
        int cardCap = 0;  // 0: cards as wide as the list
        friend bool operator==(const Arrangement &, const Arrangement &) = default;
    };

    // scroll: the screen's handle; null gives the list one of its own.
    BankQuestionList(Arrangement arrangement, Cards cards, ui::ListScrollHandle *scroll,
                     std::function<QCoro::Task<>()> refresh, QWidget *parent = nullptr);
    ~BankQuestionList() override;

    // Another layout: every row is built again.
    void setArrangement(Arrangement arrangement);
    [[nodiscard]] const Arrangement &arrangement() const { return m_arrangement; }

    // appended: the first `previous` questions are the ones shown already, so their rows
    // stay (the one that held the last card is bound again); otherwise every row is new.
    void setQuestionCount(int count, bool appended);
    [[nodiscard]] int questionCount() const { return m_count; }
    void setFooter(BankListFooter state, const QString &message, std::function<void()> retry, const QString &endText);
    // Every live card bound again (each slot rebuilds only when what it shows differs).
    void rebindLive();
    // Lets go of the screen's scroll handle (the list is about to go, another may take it).
    void detachScroll();
    [[nodiscard]] ui::ListScrollHandle *scrollHandle() const;

    [[nodiscard]] int rowCount() const;
    [[nodiscard]] int rowOfQuestion(int index) const;
    // The slot showing question index, when its row is alive.
    [[nodiscard]] BankCardSlot *slotOf(int index) const;
    [[nodiscard]] QList<BankCardSlot *> liveSlots() const;
    [[nodiscard]] BankListFooterView *footerView() const;
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    [[nodiscard]] BankListFooter footerState() const { return m_footer; }

    // The next-question moves: the list 600 px further down, or question index brought
    // 5 % down from the viewport's top; both 400 ms, easing out.
    void scrollDownBy(double pixels);
    void scrollToQuestion(int index);

    // Row kinds: a widget is reused only for a row of its own kind.
    enum RowKind { cardRow = 0, gridRow = 1, footerRow = 2 };

private:
    class Source;
    [[nodiscard]] int kindOf(int row) const;
    [[nodiscard]] QWidget *createRow(int row, QWidget *parent);
    void bindRow(QWidget *widget, int row);
    void releaseRow(QWidget *widget);

    Arrangement m_arrangement;
    Cards m_cards;
    int m_count = 0;
    BankListFooter m_footer = BankListFooter::blank;
    QString m_footerMessage;
    QString m_endText;
    std::function<void()> m_retry;
    std::unique_ptr<Source> m_source;
    ui::VirtualList *m_list;
};

} // namespace kelvra
