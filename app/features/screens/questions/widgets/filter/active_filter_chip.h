#pragma once
// A value chip of the active-filter bars: a purple-tinted pill with the label and a small
// cross; only the cross is tappable and it asks to remove the value.
//
//   ╭─────────────────╮ fill purple 15%, border 40%, padding 12 × 6
//   │ Nível 2   ×     │ label 12 medium textPrimary, 6 px, cross 14 textSecondary
//   ╰─────────────────╯

#include "features/screens/questions/widgets/filter/active_filter_chip_data.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class AppBarIconButton;

class ActiveFilterChip : public QuestionsThemedView {
    Q_OBJECT
public:
    ActiveFilterChip(ActiveFilterChipData data, RemoveFilterValue onRemove, QWidget *parent = nullptr);

    [[nodiscard]] const ActiveFilterChipData &data() const { return m_data; }
    [[nodiscard]] AppBarIconButton *removeButton() const { return m_cross; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void themeChanged() override;

private:
    [[nodiscard]] QFont labelFont() const;

    ActiveFilterChipData m_data;
    AppBarIconButton *m_cross;
};

} // namespace kelvra
