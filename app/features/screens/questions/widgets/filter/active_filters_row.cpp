/*
 * Fills a sideways-scrolling row with chips from a list of plain data. The constructor keeps the
 * two callbacks and builds the empty row; setChips() then does all later work: it stores the list,
 * empties the row, and adds the clear chip followed by one chip per value. Both callbacks are
 * handed on again at every rebuild, so what they refer to must live as long as this widget.
 */
#include "features/screens/questions/widgets/filter/active_filters_row.h"

#include "features/screens/questions/widgets/filter/active_filter_chip.h"
#include "features/screens/questions/widgets/filter/clear_filters_chip.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kFiltersRowMarginH = ui::space::Px16;
constexpr int kFiltersRowMarginBottom = ui::space::Px10;
constexpr int kFiltersRowAfterClear = ui::space::Px8;
constexpr int kFiltersRowAfterChip = ui::space::Px6;
} // namespace

ActiveFiltersRow::ActiveFiltersRow(std::function<void()> clearAll, RemoveFilterValue onRemove, QWidget *parent)
    : QWidget(parent), m_clearAll(std::move(clearAll)), m_onRemove(std::move(onRemove))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFiltersRowMarginH, 0, kFiltersRowMarginH, kFiltersRowMarginBottom);
    m_row = new ui::HorizontalScrollRow(this);
    layout->addWidget(m_row);
}

void ActiveFiltersRow::setChips(const QList<ActiveFilterChipData> &chips, bool shown)
{
    // A hidden bar also forgets its values, so chips() answers with an empty list even if the
    // caller passed some.
    m_chips = shown ? chips : QList<ActiveFilterChipData>();
    m_row->clearItems();
    setVisible(shown);
    if (!shown)
        return;
    m_row->addItem(new ClearFiltersChip(m_clearAll), kFiltersRowAfterClear);
    for (const ActiveFilterChipData &chip : std::as_const(m_chips))
        m_row->addItem(new ActiveFilterChip(chip, m_onRemove), kFiltersRowAfterChip);
    // The row's new height must reach the tab's layout, not only this bar's.
    layout()->invalidate();
    updateGeometry();
}

} // namespace kelvra

#include "moc_active_filters_row.cpp"
