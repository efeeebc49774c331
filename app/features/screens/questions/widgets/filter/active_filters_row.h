#pragma once
// The body both active-filter bars share: full width with 16 px each side and 10 below,
// one sideways-scrolling row of the clear chip, 8 px, then the value chips each followed
// by 6 px. No chips at all gives no size. setChips() rebuilds the row in place.

#include "features/screens/questions/widgets/filter/active_filter_chip_data.h"

#include <QList>
#include <QWidget>

namespace kelvra {

namespace ui {
class HorizontalScrollRow;
}

class ActiveFiltersRow : public QWidget {
    Q_OBJECT
public:
    ActiveFiltersRow(std::function<void()> clearAll, RemoveFilterValue onRemove, QWidget *parent = nullptr);

    // shown false: no clear chip either, and the row takes no room.
    void setChips(const QList<ActiveFilterChipData> &chips, bool shown);
    [[nodiscard]] const QList<ActiveFilterChipData> &chips() const { return m_chips; }
    [[nodiscard]] ui::HorizontalScrollRow *row() const { return m_row; }

private:
    std::function<void()> m_clearAll;
    RemoveFilterValue m_onRemove;
    QList<ActiveFilterChipData> m_chips;
    ui::HorizontalScrollRow *m_row;
};

} // namespace kelvra
