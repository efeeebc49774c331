#pragma once
// The compact rail's destinations: one circle button per item, 52 px apart, over a gold
// selection disc that slides to the current destination (300 ms) and fades out when no
// item carries the current index.

#include "features/pages/home/nav_item_model.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

class CircleButton;

class CompactDestinationStack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlot = 52;
    static constexpr int kDisc = 44;
    static constexpr int kDiscInset = 4;
    // Room around the slots for the disc's glow; the widget is this much larger on every
    // side and lies below its neighbours, which keep their clicks.
    static constexpr int kGlowMargin = 14;

    CompactDestinationStack(QList<NavItemModel> items, int currentIndex, std::function<void(int)> onSelected,
                            QWidget *parent = nullptr);

    void setCurrentIndex(int index);
    [[nodiscard]] QList<CircleButton *> buttons() const { return m_buttons; }
    // Where the disc is heading: its top from the first slot's top, and its opacity.
    [[nodiscard]] double discTop() const { return m_discTop.target(); }
    [[nodiscard]] double discOpacity() const { return m_discOpacity.target(); }

    [[nodiscard]] QSize sizeHint() const override { return {kSlot + 2 * kGlowMargin, kSlot * int(m_items.size()) + 2 * kGlowMargin}; }
    // The slots' area inside the widget.
    [[nodiscard]] QRect slotsRect() const { return rect().adjusted(kGlowMargin, kGlowMargin, -kGlowMargin, -kGlowMargin); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place(ui::Animated animated);

    QList<NavItemModel> m_items;
    QList<CircleButton *> m_buttons;
    int m_current = -1;
    ui::ValueAnimation m_discTop{kDiscInset};
    ui::ValueAnimation m_discOpacity{1};
};

} // namespace kelvra
