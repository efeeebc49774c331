/*
 * Draws one menu row, with an optional leading widget or icon, a label and an optional subtitle,
 * and the thin divider between rows. The constructor carries the spec's state into accessibility,
 * cursor and text blocks; afterwards hover fades the highlight through m_fill. Measuring and
 * painting both go through textWidth and leadingWidth, so a change to the horizontal insets
 * reaches both.
 */
#include "features/screens/ai/widgets/ai_dropdown_item.h"

#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kItemIconPx = 17;
constexpr qreal kItemLabelPx = 14;
constexpr qreal kItemSubtitlePx = 12;
constexpr qreal kItemSubtitleLine = 1.3;
constexpr int kItemInsetH = ui::space::Px14;
constexpr int kItemInsetCompact = ui::space::Px14;
constexpr int kItemInsetWide = ui::space::Px10;
constexpr int kItemLeadingGap = ui::space::Gap;
constexpr int kItemSubtitleGap = ui::space::Px2;
constexpr auto kItemFillDuration = std::chrono::milliseconds(120);
constexpr double kItemHighlight = 0.14;
constexpr double kItemDividerOpacity = 0.7;
} // namespace

// m_leading is initialised from m_spec because spec has been moved from by then, which requires
// m_spec to be declared before it in the class.
AiDropdownItem::AiDropdownItem(AiDropdownItemSpec spec, QWidget *parent)
    : ui::Pressable(parent), m_spec(std::move(spec)), m_leading(m_spec.leading)
{
    m_spec.leading = nullptr;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    setFocusPolicy(Qt::NoFocus);
    ui::setAccessibleRole(this, QAccessible::MenuItem);
    ui::setAccessibleSelected(this, m_spec.selected);
    setAccessibleName(m_spec.label);
    if (showsSubtitle())
        setAccessibleDescription(*m_spec.subtitle);
    setEnabled(m_spec.enabled);
    setCursor(m_spec.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_leading)
        m_leading->setParent(this);
    m_label = ui::TextBlock(m_spec.label, {kItemLabelPx, m_spec.selected ? ui::FontWeight::SemiBold : ui::FontWeight::Medium});
    if (showsSubtitle())
        m_subtitle = ui::TextBlock(*m_spec.subtitle, {kItemSubtitlePx, ui::FontWeight::Regular, 0, kItemSubtitleLine});
    // A selected row starts fully lit, without a fade.
    m_fill.jumpTo(m_spec.selected ? 1 : 0);
    onPressed = [this] {
        if (isEnabled() && m_spec.enabled && m_spec.onTap)
            m_spec.onTap();
    };
}

// Disabled is tested first, so a disabled row keeps muted colours even when selected, though its
// highlight stays. paintEvent takes the icon and label colours from here and draws the background
// from m_fill, which can be partway through a fade.
AiDropdownItem::Look AiDropdownItem::lookFor(bool selected, bool enabled, bool hovered)
{
    const QColor highlight = ui::color::Accent.withAlpha(kItemHighlight);
    if (!enabled)
        return {selected ? highlight : QColor(Qt::transparent), ui::color::TextMuted, ui::color::TextMuted, selected};
    if (selected)
        return {highlight, ui::color::AccentLight, ui::color::TextPrimary, true};
    return {hovered ? highlight : QColor(Qt::transparent), ui::color::TextBody, ui::color::TextPrimary, false};
}

int AiDropdownItem::verticalInset() const
{
    return isWide(AiLayoutScope::of(this)) ? kItemInsetWide : kItemInsetCompact;
}

// The leading widget's size: its hint, at least its minimum (a widget that only fixes its
// size answers no hint, and the row reserved no room for it).
QSize AiDropdownItem::leadingSize() const
{
    return m_leading ? m_leading->sizeHint().expandedTo(m_leading->minimumSize()) : QSize();
}

qreal AiDropdownItem::leadingWidth() const
{
    // The leading widget wins over the icon when both are given, and paintEvent follows the same
    // rule; without either, the text starts right at the inset.
    if (m_leading)
        return leadingSize().width() + kItemLeadingGap;
    if (m_spec.icon)
        return kItemIconPx + kItemLeadingGap;
    return 0;
}

qreal AiDropdownItem::textWidth(int width) const
{
    return std::max<qreal>(1, width - 2 * kItemInsetH - leadingWidth());
}

int AiDropdownItem::heightForWidth(int width) const
{
    const qreal tw = textWidth(width);
    // A label of 18.2 and a subtitle of 15.6 with a gap of 2 make 35.8, rounded up to 36 before
    // the two insets are added. A taller leading widget replaces the text height.
    qreal h = m_label.layout(tw);
    if (showsSubtitle())
        h += kItemSubtitleGap + m_subtitle.layout(tw);
    if (m_leading)
        h = std::max<qreal>(h, leadingSize().height());
    return int(std::ceil(h)) + 2 * verticalInset();
}

QSize AiDropdownItem::sizeHint() const
{
    const int w = 268;
    return {w, heightForWidth(w)};
}

void AiDropdownItem::resizeEvent(QResizeEvent *event)
{
    ui::Pressable::resizeEvent(event);
    if (m_leading) {
        const QSize s = leadingSize();
        // No layout manages the leading widget, so it is centred by hand on each resize: 20 px
        // tall in a 48 px row, it starts at 14.
        m_leading->setGeometry(kItemInsetH, (height() - s.height()) / 2, s.width(), s.height());
    }
}

void AiDropdownItem::hoveredChanged()
{
    // Selection holds the target at 1, so leaving the row doesn't fade it, and a disabled
    // unselected row stays at 0.
    const bool lit = m_spec.selected || (m_spec.enabled && isHovered());
    m_fill.animateTo([this] { update(); }, lit ? 1 : 0, kItemFillDuration);
}

void AiDropdownItem::paintEvent(QPaintEvent *)
{
    const Look look = lookFor(m_spec.selected, m_spec.enabled, m_spec.enabled && isHovered());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // m_fill scales the highlight's alpha, so halfway through a fade the accent is drawn at 0.07.
    if (m_spec.selected || m_spec.enabled)
        p.fillRect(rect(), ui::withAlpha(ui::color::Accent, kItemHighlight * m_fill.value()));
    const qreal tw = textWidth(width());
    // Both blocks are laid out again for the current width, as measuring may have left them at
    // another. The heights then centre the text: in a 64 px row, a label of 18 and a subtitle part
    // of 18 start at 14.
    const qreal labelH = m_label.layout(tw);
    const qreal subH = showsSubtitle() ? kItemSubtitleGap + m_subtitle.layout(tw) : 0;
    const qreal top = (height() - labelH - subH) / 2;
    if (!m_leading && m_spec.icon) {
        ui::IconGlyph::of(*m_spec.icon, kItemIconPx, look.icon)
            .paint(p, QRectF(kItemInsetH, (height() - kItemIconPx) / 2, kItemIconPx, kItemIconPx));
    }
    const qreal x = kItemInsetH + leadingWidth();
    m_label.paint(p, QPointF(x, top), look.label);
    if (showsSubtitle())
        m_subtitle.paint(p, QPointF(x, top + labelH + kItemSubtitleGap), ui::color::TextMuted);
}

AiDropdownDivider::AiDropdownDivider(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(ui::space::Hairline);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Separator);
}

void AiDropdownDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::Hairline.withAlpha(kItemDividerOpacity));
}

} // namespace kelvra

#include "moc_ai_dropdown_item.cpp"
