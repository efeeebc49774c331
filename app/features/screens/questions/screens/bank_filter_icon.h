#pragma once
// The app bar's filter button on narrow windows: the funnel in the normal colour while no
// filter group is active; from one group on, the active-filter icon in the active colour
// with a pill badge holding the count over its upper right corner.
//
//        ╭──╮
//    ⛛  │3 │   badge: at least 15 wide, 5 px up and right of the icon's corner
//        ╰──╯

#include "platform/ui/pressable.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra {

struct BankFilterIcon {
    int count = 0;
    QColor normal;
    QColor active;

    static constexpr qreal kSize = 20;

    // Paints the icon centred in box, and the badge when count > 0.
    void paint(QPainter &painter, const QRectF &box) const;
    // Where the badge sits for an icon drawn centred in box (empty without a count).
    [[nodiscard]] QRectF badgeRect(const QRectF &box) const;
};

class BankFilterButton : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char kTooltip[] = "Filtrar";

    explicit BankFilterButton(BankFilterIcon icon, QWidget *parent = nullptr);

    [[nodiscard]] const BankFilterIcon &icon() const { return m_icon; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BankFilterIcon m_icon;
};

} // namespace kelvra
