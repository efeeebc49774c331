/*
 * Measures and paints a single action tile whose height follows its width. textWidth takes the
 * padding, the glyph and the chip off the width, and heightForWidth wraps the label and the
 * description in what remains. That call also leaves both text blocks laid out, and paintEvent
 * relies on this: it reads their stored heights and does no layout itself. resizeEvent therefore
 * repeats the measurement for the new width before the tile is drawn.
 */
#include "core/export/wide_action_tile.h"

#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kWideActionTileGlyph = 22;
constexpr ui::TextStyle kWideActionTileLabelStyle{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kWideActionTileDescriptionStyle{12, ui::FontWeight::Regular, 0, 1.3};
constexpr ui::TextStyle kChipStyle{11, ui::FontWeight::SemiBold};
// Not counted by heightForWidth. The chip fits the shortest tile because it is no taller than the
// glyph, which is counted.
constexpr qreal kWideActionTileChipHeight = 22;
constexpr qreal kWideActionTileHoverBorder = 0.35;
} // namespace

//  ┌────────────────────────────────────────────┐
//  │ [glyph]  Label                   [Ctrl S]  │  padding 14, glyph 22
//  │          Description                       │
//  └────────────────────────────────────────────┘
WideActionTile::WideActionTile(ExportActionView view, QWidget *parent)
    : ExportActionControl(std::move(view), parent), m_label(this->view().label, kWideActionTileLabelStyle),
      m_description(this->view().description, kWideActionTileDescriptionStyle)
{
    // The height is not free: a parent layout has to ask heightForWidth for it. The text blocks
    // above are built from this->view(), as the parameter has already been handed to the base by
    // std::move.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString WideActionTile::chipText() const
{
    return view().shortcutKey ? shortcutChipText(*view().shortcutKey) : QString();
}

qreal WideActionTile::chipWidth() const
{
    const QString text = chipText();
    if (text.isEmpty())
        return 0;
    // Measured in the font paintEvent draws with, plus 8 at each end. A different font in either
    // place would clip the text or leave it off balance.
    return QFontMetricsF(ui::font(kChipStyle)).horizontalAdvance(text) + 2 * ui::space::Px8;
}

qreal WideActionTile::textWidth(int width) const
{
    const qreal chip = chipWidth();
    // A chip costs its own width and one more gap; without one neither is taken off. The floor of
    // 1 keeps the wrapping width positive when the tile is narrower than its fixed parts.
    return std::max<qreal>(1, width - 2 * ui::space::PaddingCard - kWideActionTileGlyph - ui::space::Gap -
                                  (chip > 0 ? chip + ui::space::Gap : 0));
}

int WideActionTile::heightForWidth(int width) const
{
    const qreal w = textWidth(width);
    const qreal text = m_label.layout(w) + ui::space::GapText + m_description.layout(w);
    // Rounded up so that a fractional text height is not cut off, and never less than the glyph
    // between the two paddings.
    return int(std::ceil(std::max(text, kWideActionTileGlyph) + 2 * ui::space::PaddingCard));
}

QSize WideActionTile::sizeHint() const
{
    const int w = ui::space::Px48 * 7;
    return {w, heightForWidth(w)};
}

void WideActionTile::resizeEvent(QResizeEvent *event)
{
    ExportActionControl::resizeEvent(event);
    (void)heightForWidth(width());
}

void WideActionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(drawOpacity());
    const qreal t = hoverProgress();
    // A stroke is centred on its path, so the half-pixel inset keeps a one-pixel border inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, ui::radius::Card, ui::radius::Card);
    p.fillPath(shape, ui::blend(ui::color::Surface, ui::color::Hairline, t));
    p.setPen(QPen(ui::blend(ui::color::Outline, ui::color::Gold.withAlpha(kWideActionTileHoverBorder), t), ui::space::Hairline));
    p.drawPath(shape);

    const qreal pad = ui::space::PaddingCard;
    paintGlyph(p, QRectF(pad, (height() - kWideActionTileGlyph) / 2, kWideActionTileGlyph, kWideActionTileGlyph), ui::color::Gold);
    const qreal left = pad + kWideActionTileGlyph + ui::space::Gap;
    const qreal block = m_label.height() + ui::space::GapText + m_description.height();
    const qreal top = (height() - block) / 2;
    m_label.paint(p, QPointF(left, top), ui::color::TextPrimary);
    m_description.paint(p, QPointF(left, top + m_label.height() + ui::space::GapText), ui::color::TextBody);

    const QString chip = chipText();
    if (!chip.isEmpty()) {
        const qreal w = chipWidth();
        // Ends at the right padding. textWidth has reserved this same width and a gap, so wrapped
        // text stops before the box.
        const QRectF box(width() - pad - w, (height() - kWideActionTileChipHeight) / 2, w, kWideActionTileChipHeight);
        p.setPen(QPen(QColor(ui::color::Outline), ui::space::Hairline));
        p.setBrush(QColor(ui::color::PageBackground));
        p.drawRoundedRect(box, ui::radius::Px4, ui::radius::Px4);
        p.setFont(ui::font(kChipStyle));
        p.setPen(QColor(ui::color::TextBody));
        p.drawText(box, Qt::AlignCenter, chip);
    }
}

} // namespace kelvra

#include "moc_wide_action_tile.cpp"
