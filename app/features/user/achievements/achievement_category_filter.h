#pragma once
// The category strip: one chip per category in order ("Todas" first), scrolling
// sideways. The selected chip is tinted and outlined in its category colour (over
// 180 ms); a tap reports the chip's category, also when it is already selected.

#include "core/models/achievement_category.h"
#include "platform/ui/horizontal_scroll_row.h"

#include <functional>

namespace kelvra {

class AchievementCategoryFilter : public ui::HorizontalScrollRow {
    Q_OBJECT
public:
    AchievementCategoryFilter(AchievementCategory selected, std::function<void(AchievementCategory)> onSelect,
                              QWidget *parent = nullptr);
    void setSelected(AchievementCategory selected);
    [[nodiscard]] AchievementCategory selected() const { return m_selected; }
    // The chip of a category (for focus order and tests).
    [[nodiscard]] QWidget *chip(AchievementCategory category) const;

private:
    AchievementCategory m_selected;
    std::function<void(AchievementCategory)> m_onSelect;
    QList<QWidget *> m_chips;
};

} // namespace kelvra
