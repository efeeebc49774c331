/*
 * Feeds a virtualised list from a handful of fields: the arrangement, the question count and the
 * footer's state. The nested Source holds no data of its own and passes the list's calls back to
 * the widget, which works out the row's kind, builds a widget for it and fills or empties it
 * through the tab's `Cards` callbacks. The setters store the new values first and notify the list
 * afterwards, because binding reads those fields. Questions and rows are numbered separately, so
 * every lookup by question index goes through rowOfQuestion().
 */
#include "features/screens/questions/screens/tabs/bank_question_list.h"

#include "core/widgets/questions/card/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_grid_row.h"
#include "features/screens/questions/screens/tabs/bank_list_footer_view.h"
#include "core/motion/sim_motion.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/virtual_list.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
// Before a card is laid out: about a statement, five alternatives and the button.
constexpr int kEstimatedCardHeight = 480;
constexpr int kEstimatedFooterHeight = 64;
} // namespace

class BankQuestionList::Source final : public ui::VirtualListSource {
public:
    explicit Source(BankQuestionList &owner) : m_owner(owner) {}
    int rowCount() const override { return m_owner.rowCount(); }
    int estimatedRowHeight(int row, int) const override
    {
        return m_owner.kindOf(row) == footerRow ? kEstimatedFooterHeight : kEstimatedCardHeight;
    }
    QWidget *createRow(int row, QWidget *parent) override { return m_owner.createRow(row, parent); }
    void bindRow(QWidget *widget, int row) override { m_owner.bindRow(widget, row); }
    void unbindRow(QWidget *widget, int) override { m_owner.releaseRow(widget); }
    int rowKind(int row) const override { return m_owner.kindOf(row); }
    // A card row lets go of its cards when released: an empty box, parked out of view.
    bool parksReleasedRows(int kind) const override { return kind != footerRow; }

private:
    BankQuestionList &m_owner;
};

BankQuestionList::BankQuestionList(Arrangement arrangement, Cards cards, ui::ListScrollHandle *scroll,
                                   std::function<QCoro::Task<>()> refresh, QWidget *parent)
    : QWidget(parent), m_arrangement(arrangement), m_cards(std::move(cards)), m_source(std::make_unique<Source>(*this)),
      m_list(new ui::VirtualList(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_list);
    m_list->setSource(m_source.get());
    // With m_count still 0 and the footer blank, the source attached above reports a single row,
    // the footer.
    if (scroll)
        m_list->setScrollHandle(scroll);
    if (refresh)
        ui::PullToRefresh::attach(m_list, std::move(refresh));
}

BankQuestionList::~BankQuestionList()
{
    // The live rows let go of their cards (and the screen's keys) while the source is whole.
    m_list->setScrollHandle(nullptr);
    // The list is a child widget, so Qt deletes it in the QWidget destructor, after m_source and
    // m_cards are gone. Left attached, it would hold a dangling source pointer until then.
    m_list->setSource(nullptr);
}

void BankQuestionList::detachScroll()
{
    m_list->setScrollHandle(nullptr);
}

ui::ListScrollHandle *BankQuestionList::scrollHandle() const
{
    return m_list->scrollHandle();
}

void BankQuestionList::setArrangement(Arrangement arrangement)
{
    // Equality covers the card cap as well as the layout, so a new cap alone also resets the rows;
    // bindRow() hands the cap to the slots.
    if (arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    m_list->rowsReset();
}

int BankQuestionList::rowCount() const
{
    // The extra row is the footer: five questions give 3 + 1 rows in a grid and 5 + 1 in a list,
    // and no questions still give one row.
    return BankTabRules::cardRows(m_arrangement.layout, m_count) + 1;
}

int BankQuestionList::kindOf(int row) const
{
    if (row >= rowCount() - 1)
        return footerRow;
    return BankTabRules::isGrid(m_arrangement.layout) ? gridRow : cardRow;
}

int BankQuestionList::rowOfQuestion(int index) const
{
    // Two questions share a grid row: 4 and 5 are both in row 2. The index is not checked here.
    return BankTabRules::isGrid(m_arrangement.layout) ? index / 2 : index;
}

void BankQuestionList::setQuestionCount(int count, bool appended)
{
    // Must be taken before m_count changes. Growing a grid from 3 to 6 questions gives 2 here, so
    // rows are appended from 2 on and row 1 is bound again, which puts question 3 in its right
    // cell.
    const int previousRows = BankTabRules::cardRows(m_arrangement.layout, m_count);
    m_count = count;
    // With no card row before, there is no last card to bind again, and `previousRows - 1` would
    // be -1.
    if (!appended || previousRows == 0) {
        m_list->rowsReset();
        return;
    }
    m_list->rowsAppended(previousRows);
    // The row that held the last card gains a next action, or a grid's second cell.
    m_list->rowChanged(previousRows - 1);
}

void BankQuestionList::setFooter(BankListFooter state, const QString &message, std::function<void()> retry,
                                 const QString &endText)
{
    // std::function has no equality to compare, so a new retry alone is stored without reporting a
    // row change.
    if (state == m_footer && message == m_footerMessage && endText == m_endText) {
        m_retry = std::move(retry);
        return;
    }
    m_footer = state;
    m_footerMessage = message;
    m_retry = std::move(retry);
    m_endText = endText;
    m_list->rowChanged(rowCount() - 1);
}

void BankQuestionList::rebindLive()
{
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (QWidget *w = m_list->rowWidget(row))
            bindRow(w, row);
    }
}

BankCardSlot *BankQuestionList::slotOf(int index) const
{
    // The upper bound matters in a grid with an odd count: with 3 questions, index 3 would lead to
    // row 1's empty right cell.
    if (index < 0 || index >= m_count)
        return nullptr;
    QWidget *row = m_list->rowWidget(rowOfQuestion(index));
    if (auto *grid = qobject_cast<BankGridRow *>(row))
        return index % 2 == 0 ? grid->left() : grid->right();
    // A row that isn't alive arrives here as null, and qobject_cast turns null into null.
    return qobject_cast<BankCardSlot *>(row);
}

QList<BankCardSlot *> BankQuestionList::liveSlots() const
{
    QList<BankCardSlot *> out;
    // Going by question rather than by row keeps the order of the questions and leaves out a
    // grid's empty last cell.
    for (int i = 0; i < m_count; ++i) {
        if (BankCardSlot *slot = slotOf(i))
            out << slot;
    }
    return out;
}

BankListFooterView *BankQuestionList::footerView() const
{
    return qobject_cast<BankListFooterView *>(m_list->rowWidget(rowCount() - 1));
}

QWidget *BankQuestionList::createRow(int row, QWidget *parent)
{
    // Each kind has its own widget class, and bindRow() and releaseRow() tell rows apart by that
    // class, so a new kind needs a branch in both.
    switch (kindOf(row)) {
    case footerRow:
        return new BankListFooterView(parent);
    case gridRow:
        return new BankGridRow(parent);
    default:
        return new BankCardSlot(parent);
    }
}

void BankQuestionList::bindRow(QWidget *widget, int row)
{
    if (auto *footer = qobject_cast<BankListFooterView *>(widget)) {
        footer->setState(m_footer, m_footerMessage, m_retry, m_endText);
        return;
    }
    if (auto *grid = qobject_cast<BankGridRow *>(widget)) {
        // Only the plain grid gets the content cap and margins; the workspace grid passes 0 for
        // both.
        const bool capped = m_arrangement.layout == BankTabLayout::grid;
        grid->setPlacement(capped ? BankTabRules::kContentCap : 0, capped ? BankTabRules::kGridMargin : 0);
        m_cards.bind(grid->left(), 2 * row, row);
        // With 5 questions, row 2 binds question 4 on the left, and 5 < 5 fails for the right. A
        // card left there from a larger count is released, and isBound() keeps release from being
        // called for a slot without one.
        if (2 * row + 1 < m_count)
            m_cards.bind(grid->right(), 2 * row + 1, row);
        else if (grid->right()->isBound())
            m_cards.release(grid->right());
        return;
    }
    if (auto *slot = qobject_cast<BankCardSlot *>(widget)) {
        slot->setPlacement(m_arrangement.cardCap, 0);
        m_cards.bind(slot, row, row);
    }
}

void BankQuestionList::releaseRow(QWidget *widget)
{
    // A footer matches neither cast, so there is nothing to release for it.
    if (auto *grid = qobject_cast<BankGridRow *>(widget)) {
        for (BankCardSlot *slot : {grid->left(), grid->right()}) {
            if (slot->isBound())
                m_cards.release(slot);
        }
    } else if (auto *slot = qobject_cast<BankCardSlot *>(widget)) {
        if (slot->isBound())
            m_cards.release(slot);
    }
}

void BankQuestionList::scrollDownBy(double pixels)
{
    // Stops at the end of the list: from offset 900 with an extent of 1200, a move of 600 goes to
    // 1200.
    const double to = std::min(m_list->maxExtent(), m_list->offset() + pixels);
    m_list->animateTo(to, BankTabRules::kNextScrollMs, sim_motion::easeOutCubic());
}

void BankQuestionList::scrollToQuestion(int index)
{
    m_list->animateToItem(rowOfQuestion(index), BankTabRules::kNextAlignment, BankTabRules::kNextScrollMs,
                          sim_motion::easeOutCubic());
}

} // namespace kelvra

#include "moc_bank_question_list.cpp"
