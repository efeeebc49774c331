#include "features/pages/home/widgets/compact_destination_stack.h"

#include "features/pages/home/widgets/circle_button.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kSlide = ui::duration::Ms300;
constexpr auto kFade = ui::duration::Ms200;
constexpr ui::ShadowSpec kCompactDestinationStackGlow{ui::color::Gold.withAlpha(0.35), 0, 0, 14};
} // namespace

CompactDestinationStack::CompactDestinationStack(QList<NavItemModel> items, int currentIndex,
                                                 std::function<void(int)> onSelected, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_current(currentIndex)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(sizeHint());
    for (int i = 0; i < m_items.size(); ++i) {
        const NavItemModel &item = m_items.at(i);
        auto *button = new CircleButton({.label = item.label, .icon = item.icon, .color = ui::color::TextBody,
                                         .onTap = [onSelected, index = item.index] { onSelected(index); }},
                                        this);
        button->move(kGlowMargin, kGlowMargin + i * kSlot);
        button->setSelected(item.index == currentIndex);
        m_buttons << button;
    }
    place(ui::Animated::No);
}

void CompactDestinationStack::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    for (int i = 0; i < m_items.size(); ++i)
        m_buttons.at(i)->setSelected(m_items.at(i).index == index);
    place(ui::Animated::Yes);
}

void CompactDestinationStack::place(ui::Animated animated)
{
    const int position = navItemPosition(m_items, m_current);
    const auto repaint = [this] { update(); };
    // Without a carrier the disc goes back to the top as it fades.
    const double top = (position < 0 ? 0 : position) * kSlot + kDiscInset;
    m_discTop.animateTo(repaint, top, kSlide, {.easing = QEasingCurve::OutCubic, .animated = animated});
    m_discOpacity.animateTo(repaint, position < 0 ? 0 : 1, kFade, {.easing = QEasingCurve::Linear, .animated = animated});
}

/*
    ┌ 52 ┐
    │ ◯  │  one circle button per 52 px slot; the 44 px gold disc (glow 35 %, blur 14)
    │ ●  │  lies behind the selected one, 4 px in from the left and p × 52 + 4 from the top
    │ ◯  │
    └────┘
*/
void CompactDestinationStack::paintEvent(QPaintEvent *)
{
    const double opacity = m_discOpacity.value();
    if (opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    const QRectF disc(kGlowMargin + kDiscInset, kGlowMargin + m_discTop.value(), kDisc, kDisc);
    ui::paintShadow(p, disc, kDisc / 2.0, kCompactDestinationStackGlow);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Gold.color());
    p.drawEllipse(disc);
}

} // namespace kelvra

#include "moc_compact_destination_stack.cpp"
