/*
 * Shows a row of equal slots with an indicator that slides to the selected one. An item's index
 * need not equal its place in the list, so the selected index is turned into a list position
 * before the indicator moves. A tap only reports the index through m_onSelected; the selection
 * changes when the owner calls setCurrentIndex(). The slots are child widgets rebuilt when the
 * list changes, while the indicator is painted by the bar itself.
 */
#include "features/pages/home/custom_bottom_nav_bar.h"

#include "features/pages/home/widgets/bottom_nav_slot.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kIndicatorChange = 280ms;
constexpr qreal kIndicatorRadius = 3;
} // namespace

CustomBottomNavBar::CustomBottomNavBar(QList<NavItemModel> items, int currentIndex, std::function<void(int)> onSelected,
                                       QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_current(currentIndex), m_onSelected(std::move(onSelected))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    ui::setAccessibleRole(this, QAccessible::PageTabList);
    setAccessibleName(QStringLiteral("Navegação"));
    rebuildSlots();
    placeIndicator(ui::Animated::No);
}

int CustomBottomNavBar::heightFor(int windowHeight)
{
    // A window of 420 px still gets the full 62 px; one of 419 px gets 52 px.
    return windowHeight >= kShortWindowBelow ? kHeight : kShortHeight;
}

QSize CustomBottomNavBar::sizeHint() const
{
    return {390, heightFor(window() ? window()->height() : kShortWindowBelow)};
}

double CustomBottomNavBar::slotWidth() const
{
    return m_items.isEmpty() ? 0 : double(width()) / double(m_items.size());
}

double CustomBottomNavBar::indicatorLeft() const
{
    const double slot = slotWidth();
    // With 390 px and four items a slot is 97.5 px wide, so position 1 puts the left edge at 97.5
    // + (97.5 - 36) / 2 = 128.25.
    return m_indicatorPosition.target() * slot + (slot - kIndicatorWidth) / 2;
}

void CustomBottomNavBar::setItems(const QList<NavItemModel> &items)
{
    if (items == m_items)
        return;
    m_items = items;
    rebuildSlots();
    // Positions now refer to the new list and the slot width may have changed, so the indicator
    // jumps into place.
    placeIndicator(ui::Animated::No);
}

void CustomBottomNavBar::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    for (BottomNavSlot *slot : std::as_const(m_slots))
        slot->setSelected(slot->item().index == index);
    placeIndicator(ui::Animated::Yes);
}

void CustomBottomNavBar::rebuildSlots()
{
    qDeleteAll(m_slots);
    m_slots.clear();
    for (const NavItemModel &item : std::as_const(m_items)) {
        auto *slot = new BottomNavSlot(item, this);
        slot->setSelected(item.index == m_current);
        // The callback copies the index, since m_items can be replaced later and a reference to
        // the item would not last.
        slot->setOnTap([this, index = item.index] {
            if (m_onSelected)
                m_onSelected(index);
        });
        slot->show();
        m_slots << slot;
    }
    // An unchanged bar gets no resize event, so the new slots are placed by running the handler by
    // hand. It does not read its event, which is why null works here.
    resizeEvent(nullptr);
}

void CustomBottomNavBar::placeIndicator(ui::Animated animated)
{
    const int position = navItemPosition(m_items, m_current);
    const auto repaint = [this] { update(); };
    // Without a carrier the bar stays at the first slot and fades out.
    m_indicatorPosition.animateTo(repaint, position < 0 ? 0 : position, kIndicatorChange,
                                  {.easing = QEasingCurve::OutCubic, .animated = animated});
    m_indicatorOpacity.animateTo(repaint, position < 0 ? 0 : 1, kIndicatorChange,
                                 {.easing = QEasingCurve::OutCubic, .animated = animated});
}

void CustomBottomNavBar::resizeEvent(QResizeEvent *)
{
    const double slot = slotWidth();
    for (int i = 0; i < m_slots.size(); ++i) {
        // Neighbours round the same shared edge, so there is no gap or overlap: slots of 97.5 px
        // end at 98, 195, 293 and 390.
        const int left = int(std::round(i * slot));
        const int right = int(std::round((i + 1) * slot));
        m_slots.at(i)->setGeometry(left, ui::space::Hairline, right - left, height() - ui::space::Hairline);
    }
}

/*
    ──────────▀▀▀▀──────────────────────   1 px top line; the 36 × 3 gold indicator hangs
      Hoje   Praticar   Liga    Você       from the top edge over the selected slot
*/
void CustomBottomNavBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::Surface.color());
    p.fillRect(QRect(0, 0, width(), ui::space::Hairline), ui::color::Hairline.color());
    const double opacity = m_indicatorOpacity.value();
    if (opacity <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    // Set after the background and the line are drawn, so only the indicator fades.
    p.setOpacity(opacity);
    const double slot = slotWidth();
    const QRectF bar(m_indicatorPosition.value() * slot + (slot - kIndicatorWidth) / 2, 0, kIndicatorWidth,
                     kIndicatorHeight);
    // Square top corners against the edge, rounded lower corners.
    QPainterPath path;
    // The shape starts 3 px above the bar and the clip cuts that part off, which leaves the top
    // corners square.
    path.addRoundedRect(bar.adjusted(0, -kIndicatorRadius, 0, 0), kIndicatorRadius, kIndicatorRadius);
    p.setClipRect(bar);
    p.fillPath(path, ui::color::Gold.color());
}

} // namespace kelvra

#include "moc_custom_bottom_nav_bar.cpp"
