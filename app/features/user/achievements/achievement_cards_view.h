#pragma once
// Achievement cards in a virtual list: one card per row, or in grid mode rows of cells
// at most 360 wide and exactly 110 high. Only the rows in view exist. Pull-to-refresh
// attaches to it like to any scroll area.

#include "core/models/achievement.h"
#include "features/user/achievements/achievement_picture_cache.h"
#include "platform/ui/virtual_list.h"

#include <functional>
#include <vector>

namespace kelvra {

class AchievementCardsView : public ui::VirtualList, private ui::VirtualListSource {
    Q_OBJECT
public:
    static constexpr int kCellMaxWidth = 360;
    static constexpr int kCellHeight = 110;
    static constexpr int kGap = 12;

    explicit AchievementCardsView(QWidget *parent = nullptr);

    void setAchievements(std::vector<Achievement> list, bool grid);
    [[nodiscard]] bool isGrid() const { return m_grid; }
    [[nodiscard]] int columns() const { return m_columns; }
    // Called with the tapped card's achievement.
    std::function<void(const Achievement &)> onTap;

    // Cells per row at a width: enough that none is wider than 360.
    [[nodiscard]] static int columnsFor(int width);
    // The finished card pictures, shared by the cards of this list.
    [[nodiscard]] AchievementCardPictures &pictures() { return m_pictures; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] int estimatedRowHeight(int row, int width) const override;
    QWidget *createRow(int row, QWidget *parent) override;
    void bindRow(QWidget *widget, int row) override;

    std::vector<Achievement> m_list;
    bool m_grid = false;
    int m_columns = 1;
    // About a hundred cards of the grid at the desktop's density.
    static constexpr qsizetype kPictureBudget = qsizetype(16) << 20;
    AchievementCardPictures m_pictures{kPictureBudget};
};

} // namespace kelvra
