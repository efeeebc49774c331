/*
 * Shows achievements as cards in a virtual list whose rows hold one card, or several in grid mode.
 * The view is its own row source: setAchievements and resizeEvent settle the column count and
 * reset the rows, then the list asks for row widgets and binds them by index. Rows are reused, so
 * bind must set everything that depends on the achievement. Cards take their backdrop and picture
 * store from the view.
 */
#include "features/user/achievements/achievement_cards_view.h"

#include "features/user/achievements/achievement_card.h"
#include "platform/ui/tokens.h"

#include <QResizeEvent>

namespace kelvra {

namespace {
// One row of the list: its cards side by side, each as wide as a column.
class AchievementCardRow : public QWidget {
public:
    AchievementCardRow(AchievementCardsView *view, QWidget *parent) : QWidget(parent), m_view(view) {}

    void bind(const std::vector<const Achievement *> &items, int columns, bool grid)
    {
        m_columns = columns;
        m_grid = grid;
        // Cards are added but not removed; a row bound later to fewer columns hides the surplus.
        while (int(m_cards.size()) < columns) {
            auto *card = new AchievementCard(this);
            // Reads the achievement at the moment of the tap, so a reused card reports what it
            // shows now.
            connect(card, &AchievementCard::tapped, this, [this, card] {
                if (m_view->onTap)
                    m_view->onTap(card->achievement());
            });
            m_cards.push_back(card);
        }
        m_height = 0;
        for (size_t i = 0; i < m_cards.size(); ++i) {
            AchievementCard *card = m_cards[i];
            if (i < items.size()) {
                card->setBackdrop(m_view->backgroundColor());
                card->setPictureStore(&m_view->pictures());
                card->setAchievement(*items[i]);
                card->show();
                // The tallest card sets the row's height; in the grid it is fixed.
                m_height = std::max(m_height, grid ? AchievementCardsView::kCellHeight : AchievementCard::heightFor(*items[i]));
            } else {
                card->hide();
            }
        }
        // Called here too, since a new height or column count need not come with a resize.
        place();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override { return m_height; }
    [[nodiscard]] QSize sizeHint() const override { return {width(), m_height}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        const int gap = AchievementCardsView::kGap;
        // Three columns in 1104 give (1104 - 24) / 3 = 360 each.
        const int w = m_columns > 0 ? (width() - gap * (m_columns - 1)) / m_columns : width();
        for (int i = 0; i < int(m_cards.size()); ++i)
            m_cards[size_t(i)]->setGeometry(i * (w + gap), 0, w, m_height);
    }

    AchievementCardsView *m_view;
    std::vector<AchievementCard *> m_cards;
    int m_columns = 1;
    bool m_grid = false;
    int m_height = 0;
};
} // namespace

AchievementCardsView::AchievementCardsView(QWidget *parent) : ui::VirtualList(parent)
{
    setObjectName(QStringLiteral("AchievementCardsView"));
    setRowSpacing(kGap);
    setContentMargins(QMargins(ui::space::GapLarge, ui::space::GapSmall, ui::space::GapLarge, ui::space::GapSection));
    setBackgroundColor(ui::color::PageBackground.color());
    setSource(this);
}

int AchievementCardsView::columnsFor(int width)
{
    // At least one, because rowCount divides by it.
    return std::max(1, (width + kGap + kCellMaxWidth - 1) / (kCellMaxWidth + kGap));
}

void AchievementCardsView::setAchievements(std::vector<Achievement> list, bool grid)
{
    m_list = std::move(list);
    m_grid = grid;
    // Set before rowsReset, as rowCount and bindRow depend on it.
    m_columns = grid ? columnsFor(viewport()->width() - contentMargins().left() - contentMargins().right()) : 1;
    rowsReset();
}

void AchievementCardsView::resizeEvent(QResizeEvent *event)
{
    ui::VirtualList::resizeEvent(event);
    const int columns = m_grid ? columnsFor(viewport()->width() - contentMargins().left() - contentMargins().right()) : 1;
    if (columns != m_columns) {
        m_columns = columns;
        rowsReset();
    }
}

int AchievementCardsView::rowCount() const
{
    // Rounds up: 7 achievements in 3 columns make 3 rows, and an empty list makes none.
    return (int(m_list.size()) + m_columns - 1) / m_columns;
}

int AchievementCardsView::estimatedRowHeight(int row, int) const
{
    if (m_grid)
        return kCellHeight;
    // With one column the row number is also the index in the list.
    return AchievementCard::heightFor(m_list[size_t(row)]);
}

QWidget *AchievementCardsView::createRow(int, QWidget *parent)
{
    return new AchievementCardRow(this, parent);
}

void AchievementCardsView::bindRow(QWidget *widget, int row)
{
    // The pointers into m_list serve during bind alone; each card keeps its own copy.
    std::vector<const Achievement *> items;
    // The last row may be short: of 7 in 3 columns, row 2 gets index 6 alone.
    for (int i = row * m_columns; i < std::min(int(m_list.size()), (row + 1) * m_columns); ++i)
        items.push_back(&m_list[size_t(i)]);
    static_cast<AchievementCardRow *>(widget)->bind(items, m_columns, m_grid);
}

} // namespace kelvra

#include "moc_achievement_cards_view.cpp"
