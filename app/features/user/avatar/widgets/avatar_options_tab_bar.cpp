/*
 * Draws a row of text tabs with a sliding underline and scrolls it inside a narrow bar. The strip
 * measures its titles once, at construction, and keeps the tab edges that sizing, painting and hit
 * testing all share. A click only reports an index through onPick, passed on from strip to bar;
 * the current tab changes when the owner calls setCurrent on the bar, which forwards it to the
 * strip and then scrolls the tab into view.
 */
#include "features/user/avatar/widgets/avatar_options_tab_bar.h"

#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "platform/ui/accessibility.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kTabTitle{14, ui::FontWeight::Medium};
constexpr ui::TextStyle kTabTitleSelected{14, ui::FontWeight::SemiBold};
constexpr int kTabPadding = ui::space::Px20;
} // namespace

AvatarOptionsTabStrip::AvatarOptionsTabStrip(const QStringList &titles, QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    int x = 0;
    for (const QString &title : titles) {
        ui::TextBlock plain(title, kTabTitle);
        // Both weights are prepared up front, and the tab's width comes from the bold one, so
        // selecting a tab never shifts its neighbours.
        ui::TextBlock bold(title, kTabTitleSelected);
        plain.layout(QWIDGETSIZE_MAX);
        bold.layout(QWIDGETSIZE_MAX);
        m_edges << x;
        // Rounded up so the title is not cut: a bold title 41.3 wide with 20 of padding on each
        // side gives 42 + 40 = 82.
        x += int(std::ceil(bold.naturalWidth())) + 2 * kTabPadding;
        m_titles.push_back(std::move(plain));
        m_titlesBold.push_back(std::move(bold));
    }
    // The extra edge gives n tabs n + 1 entries, so index + 1 is valid for the last tab too, in
    // tabRect and in the underline's arithmetic.
    m_edges << x;
}

QSize AvatarOptionsTabStrip::sizeHint() const
{
    return {m_edges.back(), avatar_editor::look::kTabBarHeight};
}

QRect AvatarOptionsTabStrip::tabRect(int index) const
{
    return QRect(m_edges.at(index), 0, m_edges.at(index + 1) - m_edges.at(index), height());
}

void AvatarOptionsTabStrip::setCurrent(int index, ui::Animated animated)
{
    // An index out of range or already current changes nothing, so a running slide is not
    // restarted.
    if (index < 0 || index >= int(m_titles.size()) || index == m_current)
        return;
    m_current = index;
    // m_current switches at once and with it the bold title, while m_underline travels there in
    // units of tabs, passing through fractions such as 1.25.
    m_underline.animateTo([this] { update(); }, index, ui::duration::Fade, {.animated = animated});
    update();
}

//  20 Rosto 20 │ 20 Cabelo 20 │ …      the selected title semibold and white over a 3 px accent underline
void AvatarOptionsTabStrip::paintEvent(QPaintEvent *)
{
    namespace look = avatar_editor::look;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(m_titles.size()); ++i) {
        const bool selected = i == m_current;
        const ui::TextBlock &title = selected ? m_titlesBold.at(i) : m_titles.at(i);
        const QRect box = tabRect(i);
        // QRect::center rounds down on whole pixels: a tab from 0 with width 80 has its centre at
        // 39, and the + 1 brings it to the true middle, 40.
        title.paint(p, QPointF(box.center().x() + 1 - title.naturalWidth() / 2, (height() - title.height()) / 2),
                    selected ? ui::color::TextPrimary : ui::color::TextMuted);
    }
    const double at = m_underline.value();
    // Splits the position into a tab and a fraction and blends both edges, so the line's width
    // changes along with its place. With edges 0, 80, 170, 250 and position 1.25, the left edge is
    // 80 + 0.25 * 90 = 102.5 and the right one 170 + 0.25 * 80 = 190, before the inset of half the
    // padding. On the last tab next equals whole, which keeps next + 1 inside m_edges.
    const int whole = std::clamp(int(std::floor(at)), 0, int(m_titles.size()) - 1);
    const int next = std::min(whole + 1, int(m_titles.size()) - 1);
    const double frac = at - whole;
    const qreal left = ui::lerp(m_edges.at(whole), m_edges.at(next), frac) + kTabPadding / 2.0;
    const qreal right = ui::lerp(m_edges.at(whole + 1), m_edges.at(next + 1), frac) - kTabPadding / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Accent.color());
    p.drawRoundedRect(QRectF(left, height() - look::kTabUnderline, right - left, look::kTabUnderline),
                      ui::radius::Handle, ui::radius::Handle);
}

void AvatarOptionsTabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < int(m_titles.size()); ++i) {
        // Neighbouring rects share no pixel, so one release picks at most one tab.
        if (tabRect(i).contains(event->position().toPoint()) && onPick)
            onPick(i);
    }
}

AvatarOptionsTabBar::AvatarOptionsTabBar(const QStringList &titles, QWidget *parent)
    : QScrollArea(parent), m_strip(new AvatarOptionsTabStrip(titles))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, ui::color::PageBackground.color());
    viewport()->setPalette(dark);
    viewport()->setAutoFillBackground(true);
    setWidgetResizable(false);
    // The strip keeps this size because the area is not resizable; a narrower bar therefore
    // scrolls it instead of squeezing it. setWidget then takes ownership of the strip, which was
    // created without a parent.
    m_strip->resize(m_strip->sizeHint());
    setWidget(m_strip);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Abas do editor"));
    m_strip->onPick = [this](int index) {
        if (onPick)
            onPick(index);
    };
}

int AvatarOptionsTabBar::current() const
{
    return m_strip->current();
}

void AvatarOptionsTabBar::setCurrent(int index, ui::Animated animated)
{
    m_strip->setCurrent(index, animated);
    const QRect tab = m_strip->tabRect(std::clamp(index, 0, m_strip->count() - 1));
    // The margin reaches from the tab's centre past its edge: a tab 90 wide with a gap of 16 asks
    // for 45 + 16 = 61 on either side, so part of the neighbour shows as well. It scrolls even
    // when the index is already current.
    ensureVisible(tab.center().x(), tab.center().y(), tab.width() / 2 + ui::space::GapLarge, 0);
}

QPoint AvatarOptionsTabBar::tabCentre(int index) const
{
    // Mapping through the strip's position includes the scroll offset, so a tab scrolled out of
    // view gives a point outside the bar.
    return m_strip->mapTo(this, m_strip->tabRect(index).center());
}

QSize AvatarOptionsTabBar::sizeHint() const
{
    return {m_strip->sizeHint().width(), avatar_editor::look::kTabBarHeight};
}

} // namespace kelvra

#include "moc_avatar_options_tab_bar.cpp"
