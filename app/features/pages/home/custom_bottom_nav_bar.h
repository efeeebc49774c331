#pragma once
// The phone layout's bottom bar: one equal slot per destination (icon over label), the
// selected one gold and bold, and a 36 × 3 gold indicator on the top edge that slides to
// it. 62 px high, or 52 px in windows under 420 px high.

#include "features/pages/home/nav_item_model.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

class BottomNavSlot;

class CustomBottomNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 62;
    static constexpr int kShortHeight = 52;
    static constexpr int kShortWindowBelow = 420;
    static constexpr int kIndicatorWidth = 36;
    static constexpr int kIndicatorHeight = 3;

    CustomBottomNavBar(QList<NavItemModel> items, int currentIndex, std::function<void(int)> onSelected,
                       QWidget *parent = nullptr);

    void setItems(const QList<NavItemModel> &items);
    void setCurrentIndex(int index);
    [[nodiscard]] const QList<NavItemModel> &items() const { return m_items; }
    [[nodiscard]] QList<BottomNavSlot *> slotWidgets() const { return m_slots; }
    // The bar's height for a window height.
    [[nodiscard]] static int heightFor(int windowHeight);
    // Where the indicator is heading: its left edge and opacity.
    [[nodiscard]] double indicatorLeft() const;
    [[nodiscard]] double indicatorOpacity() const { return m_indicatorOpacity.target(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildSlots();
    void placeIndicator(ui::Animated animated);
    [[nodiscard]] double slotWidth() const;

    QList<NavItemModel> m_items;
    int m_current;
    std::function<void(int)> m_onSelected;
    QList<BottomNavSlot *> m_slots;
    // The indicator moves in slot positions, so a resize keeps it in place.
    ui::ValueAnimation m_indicatorPosition{0};
    ui::ValueAnimation m_indicatorOpacity{1};
};

} // namespace kelvra
