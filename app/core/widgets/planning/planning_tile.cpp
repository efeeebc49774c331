/*
 * Paints a selectable tile whose shape, fixed by the spec at construction, decides its size
 * policy, size hint and drawing. The owner drives the selection through setSelected; nothing here
 * changes it on a press. Setters store the state, skip values that are already set and ask for a
 * repaint, and paintEvent derives fill, border, glyph and colours from that state. The option
 * shape alone has a height that depends on its width, and descriptionRect serves both its
 * measuring and its painting so that the two agree.
 */
#include "core/widgets/planning/planning_tile.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/accessibility.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kOptionPad = ui::space::PaddingControl;
constexpr qreal kOptionIcon = 22;
constexpr int kColumnHeight = 72;
constexpr qreal kColumnIcon = 22;
constexpr int kTileLineHeight = 40;
constexpr qreal kLineIcon = 16;
constexpr int kTileIconBox = 46;
constexpr qreal kIconGlyph = 22;
constexpr int kTileSwatch = 40;
constexpr qreal kSwatchBorder = 2.4;
constexpr qreal kSwatchGlow = 10;
constexpr qreal kSwatchMark = 18;

QFont tileTitleFont(bool bold)
{
    return ui::font(ui::TextStyle{planning::text::Body, bold ? ui::FontWeight::Bold : ui::FontWeight::SemiBold});
}

QFont tileDescriptionFont()
{
    return ui::font(ui::TextStyle{planning::text::Hint, ui::FontWeight::Regular});
}

// Goes through UCS-4 because a code point above U+FFFF needs two QChars.
QString glyphText(char32_t glyph)
{
    return QString::fromUcs4(&glyph, 1);
}
} // namespace

PlanningTile::PlanningTile(PlanningTileSpec spec, QWidget *parent)
    : ui::Pressable(parent), m_spec(std::move(spec)), m_accent(planning::DefaultAccent.color())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    ui::setAccessibleSelected(this, false);
    setAccessibleName(m_spec.text);
    switch (m_spec.shape) {
    case PlanningTileShape::option: setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred); break;
    // Ignored drops the width hint, so a row of columns shares its width by the layout and not by
    // the length of the labels.
    case PlanningTileShape::column: setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); break;
    case PlanningTileShape::line: setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); break;
    case PlanningTileShape::icon: setFixedSize(kTileIconBox, kTileIconBox); break;
    // The circle of 40 gets 5 on each side for the glow, 50 in all, reserved even when unselected
    // so that selecting does not move the neighbours. sizeHint gives the same 50.
    case PlanningTileShape::swatch: setFixedSize(kTileSwatch + 2 * int(kSwatchGlow / 2), kTileSwatch + 2 * int(kSwatchGlow / 2)); break;
    }
}

void PlanningTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    update();
}

void PlanningTile::setAccent(const QColor &accent)
{
    if (m_accent == accent)
        return;
    m_accent = accent;
    update();
}

void PlanningTile::changeEvent(QEvent *event)
{
    // The base class handles the event first; the cursor is then set to match the new enabled
    // state.
    ui::Pressable::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

QRect PlanningTile::descriptionRect(int width) const
{
    // paintEvent computes the same left edge for the title, so a change to the padding, icon size
    // or gap there belongs here too.
    const int left = kOptionPad + int(kOptionIcon) + ui::space::Gap;
    // Keeps the wrapping width positive when a layout asks about a very narrow tile.
    const int textWidth = std::max(1, width - left - kOptionPad);
    const QFontMetrics fm(tileDescriptionFont());
    // The height of 10000 only gives the wrapped text room; the result carries the height it
    // really takes.
    const QRect bound = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_spec.description);
    const int top = kOptionPad + QFontMetrics(tileTitleFont(true)).height() + ui::space::GapText;
    return {left, top, textWidth, bound.height()};
}

bool PlanningTile::hasHeightForWidth() const
{
    return m_spec.shape == PlanningTileShape::option;
}

int PlanningTile::heightForWidth(int width) const
{
    // No endless recursion with sizeHint: this branch calls it for the fixed shapes, which return
    // constants, while sizeHint calls back for option, which skips this branch.
    if (m_spec.shape != PlanningTileShape::option)
        return sizeHint().height();
    return descriptionRect(width).bottom() + kOptionPad;
}

QSize PlanningTile::sizeHint() const
{
    switch (m_spec.shape) {
    case PlanningTileShape::option: return {320, heightForWidth(320)};
    case PlanningTileShape::column: return {96, kColumnHeight};
    case PlanningTileShape::line: return {240, kTileLineHeight};
    case PlanningTileShape::icon: return {kTileIconBox, kTileIconBox};
    case PlanningTileShape::swatch: return {kTileSwatch + int(kSwatchGlow), kTileSwatch + int(kSwatchGlow)};
    }
    return {};
}

void PlanningTile::paintSwatch(QPainter &p)
{
    // Centred in the widget, so the margin for the glow is equal on all sides.
    const QRectF circle(QRectF(rect()).center() - QPointF(kTileSwatch / 2.0, kTileSwatch / 2.0), QSizeF(kTileSwatch, kTileSwatch));
    if (m_selected) {
        // The glow: rings of the swatch's colour fading outwards.
        for (int i = int(kSwatchGlow / 2); i > 0; --i) {
            QColor glow = m_spec.swatch;
            glow.setAlphaF(0.5 * (1.0 - qreal(i) / (kSwatchGlow / 2 + 1)) / 2);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(circle.adjusted(-i, -i, i, i));
        }
    }
    p.setPen(m_selected ? QPen(ui::color::TextPrimary.color(), kSwatchBorder) : Qt::NoPen);
    p.setBrush(m_spec.swatch);
    // A pen is centred on its outline, so the selected circle shrinks by half the border, 1.2, and
    // its outer edge stays at the idle size.
    p.drawEllipse(m_selected ? circle.adjusted(kSwatchBorder / 2, kSwatchBorder / 2, -kSwatchBorder / 2, -kSwatchBorder / 2) : circle);
    // Without a selectedGlyph the swatch shows its border and glow but no mark; it does not fall
    // back to glyph as the other shapes do.
    if (m_selected && m_spec.selectedGlyph) {
        p.setFont(ui::iconFont(kSwatchMark));
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(circle, Qt::AlignCenter, glyphText(m_spec.selectedGlyph));
    }
}

void PlanningTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_spec.shape == PlanningTileShape::swatch) {
        paintSwatch(p);
        return;
    }
    const qreal border = m_selected ? planning::BorderSelected : planning::BorderIdle;
    // Moves the outline in by half its width; otherwise the outer half of the border would be
    // clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QColor fill = m_selected ? planning::withShare(m_accent, m_spec.selectedShare) : ui::color::PageBackground.color();
    // The fill is settled in order: selected share or page colour, then transparent for an idle
    // option, then the hover fill. Hover comes last so that it also replaces the transparent one,
    // and it leaves selected and disabled tiles alone.
    if (m_spec.shape == PlanningTileShape::option && !m_selected)
        fill = QColor(Qt::transparent);
    if (isHovered() && !m_selected && isEnabled())
        fill = planning::ControlFill.color();
    // An idle line or icon tile has no outline, only its fill.
    const bool outlined = m_selected || m_spec.shape == PlanningTileShape::option || m_spec.shape == PlanningTileShape::column;
    p.setPen(outlined ? QPen(m_selected ? m_accent : planning::ControlOutline.color(), border) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    const QColor iconColor = m_selected ? m_accent : planning::MutedText.color();
    const char32_t glyph = m_selected && m_spec.selectedGlyph ? m_spec.selectedGlyph : m_spec.glyph;
    switch (m_spec.shape) {
    case PlanningTileShape::option: {
        p.setFont(ui::iconFont(kOptionIcon));
        p.setPen(iconColor);
        p.drawText(QRectF(kOptionPad, kOptionPad, kOptionIcon, kOptionIcon), Qt::AlignCenter, glyphText(glyph));
        const int left = kOptionPad + int(kOptionIcon) + ui::space::Gap;
        p.setFont(tileTitleFont(true));
        p.setPen(m_selected ? m_accent : ui::color::TextPrimary.color());
        p.drawText(QRect(left, kOptionPad, width() - left - kOptionPad, QFontMetrics(tileTitleFont(true)).height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_spec.text);
        p.setFont(tileDescriptionFont());
        p.setPen(planning::SecondaryText.color());
        p.drawText(descriptionRect(width()), Qt::TextWordWrap, m_spec.description);
        break;
    }
    case PlanningTileShape::column: {
        p.setFont(ui::iconFont(kColumnIcon));
        p.setPen(iconColor);
        p.drawText(QRectF(0, ui::space::Gap, width(), kColumnIcon + 4), Qt::AlignCenter, glyphText(glyph));
        p.setFont(tileTitleFont(m_selected));
        p.setPen(m_selected ? ui::color::TextPrimary.color() : planning::SecondaryText.color());
        // The height is measured with the bold font in both states, so the label's box does not
        // change size when selection changes the weight.
        p.drawText(QRect(0, int(ui::space::Gap + kColumnIcon + ui::space::GapSmall), width(), QFontMetrics(tileTitleFont(true)).height()),
                   Qt::AlignCenter, m_spec.text);
        break;
    }
    case PlanningTileShape::line: {
        p.setFont(ui::iconFont(kLineIcon));
        p.setPen(iconColor);
        p.drawText(QRectF(kOptionPad, 0, kLineIcon, height()), Qt::AlignCenter, glyphText(glyph));
        const int left = kOptionPad + int(kLineIcon) + ui::space::Gap;
        // The same font has to measure and draw: eliding with the lighter one could leave a
        // selected title too wide for its box.
        const QFont font = tileTitleFont(m_selected);
        p.setFont(font);
        p.setPen(m_selected ? ui::color::TextPrimary.color() : planning::SecondaryText.color());
        p.drawText(QRect(left, 0, width() - left - kOptionPad, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(m_spec.text, Qt::ElideRight, width() - left - kOptionPad));
        break;
    }
    case PlanningTileShape::icon:
        p.setFont(ui::iconFont(kIconGlyph));
        p.setPen(iconColor);
        p.drawText(rect(), Qt::AlignCenter, glyphText(glyph));
        break;
    case PlanningTileShape::swatch: break;
    }
}

} // namespace kelvra

#include "moc_planning_tile.cpp"
