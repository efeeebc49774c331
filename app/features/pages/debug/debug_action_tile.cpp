/*
 * Paints one tappable row by hand, with no child widgets or layout. The constructor fixes the
 * texts, focus and accessibility data, and the base class supplies the pressed state that painting
 * reads. Geometry is worked out afresh on each paint from the current width, so a resize needs no
 * stored positions.
 */
#include "features/pages/debug/debug_action_tile.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kTileBox = ui::space::Px32 + ui::space::Px4;
constexpr qreal kTileIcon = 20;
constexpr char32_t kChevronGlyph = 0xE06F; // chevron-right
// The height follows from the icon box plus card padding above and below, so the box fits exactly;
// the two text lines have to fit in it as well.
constexpr int kTileHeight = kTileBox + 2 * ui::space::PaddingCard;
} // namespace

DebugActionTile::DebugActionTile(char32_t icon, QString title, QString subtitle, ui::Rgba accent, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_accent(accent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The rounded card leaves its corners unpainted, so Qt must not fill them with a background of
    // its own.
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::Button);
    // Read from the members, since the title and subtitle parameters were already moved from.
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    // Width stretches with the parent while height stays at the hint, so the width in sizeHint()
    // is only a preference.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DebugActionTile::sizeHint() const
{
    return {ui::space::Px48 * 6, kTileHeight};
}

void DebugActionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Floating point keeps the centring exact, and right() of a QRectF is the true edge, not one
    // pixel short as with QRect.
    const QRectF box = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(isPressed() ? ui::color::Hairline.color() : ui::color::Surface.color());
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);

    const qreal pad = ui::space::PaddingCard;
    const QRectF iconBox(pad, (box.height() - kTileBox) / 2, kTileBox, kTileBox);
    p.setBrush(m_accent.withAlpha(0.15).color());
    p.drawRoundedRect(iconBox, ui::radius::Control, ui::radius::Control);
    ui::IconGlyph{m_icon, kTileIcon, m_accent.color()}.paint(
        p, QRectF(iconBox.center() - QPointF(kTileIcon / 2, kTileIcon / 2), QSizeF(kTileIcon, kTileIcon)));

    const qreal chevron = kTileIcon;
    const qreal textLeft = iconBox.right() + ui::space::Gap;
    // What is left after the right padding, the chevron and a small gap; longer texts are elided
    // to this width and never run under the chevron.
    const qreal textWidth = box.width() - textLeft - pad - chevron - ui::space::GapSmall;
    const QFont titleFont = ui::font(ui::FontRole::TitleSmall);
    const QFont subtitleFont = ui::font(ui::FontRole::BodySmall);
    const QFontMetricsF tm(titleFont);
    const QFontMetricsF sm(subtitleFont);
    // Title, gap and subtitle are centred as one block, so half their summed height is taken off
    // the row's middle.
    const qreal textTop = box.center().y() - (tm.height() + ui::space::GapText + sm.height()) / 2;
    p.setFont(titleFont);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(textLeft, textTop, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, textWidth));
    p.setFont(subtitleFont);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(textLeft, textTop + tm.height() + ui::space::GapText, textWidth, sm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, sm.elidedText(m_subtitle, Qt::ElideRight, textWidth));
    ui::IconGlyph{kChevronGlyph, chevron, ui::color::TextMuted.color()}.paint(
        p, QRectF(box.right() - pad - chevron, box.center().y() - chevron / 2, chevron, chevron));
}

} // namespace kelvra

#include "moc_debug_action_tile.cpp"
