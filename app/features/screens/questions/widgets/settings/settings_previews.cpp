/*
 * Draws two miniature question cards with a caller's QPainter, one bordered with a tinted bar on
 * top, the other plain. Both card routines keep a running y that starts at the top of the box and
 * moves down by each row's height plus a gap, so changing one row shifts those below it. The bars
 * and chips come from two small helpers that take a left edge, a top edge and a width. Nothing is
 * stored between calls: the colours come from the palette passed in, apart from the fixed purple
 * and gold.
 */
#include "features/screens/questions/widgets/settings/settings_previews.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr QRgb kPreviewPurple = 0xFF8B45A3;
constexpr QRgb kPreviewGold = 0xFFECC855;
constexpr qreal kPreviewBarHeight = 5;
constexpr qreal kPreviewBarRadius = 2;
constexpr qreal kPreviewChipHeight = 8;
constexpr qreal kPreviewChipRadius = 4;
constexpr qreal kPreviewChipFill = 0.15;
constexpr qreal kChipOutline = 0.40;
constexpr qreal kAccentBar = 3;
constexpr qreal kKelvraRadius = 6;
constexpr qreal kKelvraTagWide = 28;
constexpr qreal kKelvraTagNarrow = 22;
constexpr qreal kKelvraShortLine = 55;
constexpr qreal kKelvraAnswerHeight = 13;
constexpr qreal kKelvraAnswerRadius = 3;
constexpr qreal kKelvraDot = 8;
constexpr qreal kSimpleLeadLine = 60;
constexpr qreal kSimpleTailLine = 40;
constexpr qreal kSimpleMarker = 10;
constexpr qreal kSimpleAnswerLine = 50;
constexpr qreal kHalf = 0.5;
constexpr qreal kFaintTail = 0.6;
constexpr qreal kAnswerText = 0.7;
constexpr qreal kSecondAnswer = 0.4;
} // namespace

// Leaves the painter with no pen and the bar's brush, so a caller that draws an outline afterwards
// has to set its own pen again. Without a pen the bar is exactly 5 px high, with no stroke added
// round it.
void SettingsPreviews::line(QPainter &p, qreal x, qreal y, qreal w, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(x, y, w, kPreviewBarHeight), kPreviewBarRadius, kPreviewBarRadius);
}

void SettingsPreviews::miniChip(QPainter &p, qreal x, qreal y, qreal w, const QColor &color)
{
    p.setPen(QPen(ui::withAlpha(color, kChipOutline), ui::space::Hairline));
    p.setBrush(ui::withAlpha(color, kPreviewChipFill));
    // The half-pixel inset keeps a one-pixel outline inside the w by 8 space. For w = 28 the path
    // runs from x + 0.5 to x + 27.5, and the stroke covers x to x + 28.
    p.drawRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, kPreviewChipHeight - 1), kPreviewChipRadius, kPreviewChipRadius);
}

// Widths of the tags and the short line are fixed, while the first text bar and the answer box
// stretch with the box.
void SettingsPreviews::paintKelvra(QPainter &p, const QRectF &box, const PreviewPalette &c)
{
    const qreal radius = kKelvraRadius;
    p.setPen(QPen(c.border, ui::space::Hairline));
    p.setBrush(c.card);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The accent bar is a square-cornered rectangle, so it is clipped to the card's rounding. The
    // restore ends the clip before the rows are drawn.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.setClipPath(clip);
    p.fillRect(QRectF(box.left(), box.top(), box.width(), kAccentBar), QColor(kPreviewPurple));
    p.restore();
    const qreal left = box.left() + ui::space::Px6;
    const qreal width = box.width() - 2 * ui::space::Px6;
    qreal y = box.top() + kAccentBar + ui::space::Px5;
    miniChip(p, left, y, kKelvraTagWide, QColor(kPreviewPurple));
    miniChip(p, left + kKelvraTagWide + ui::space::Px4, y, kKelvraTagNarrow, QColor(kPreviewGold));
    y += kPreviewChipHeight + ui::space::Px5;
    line(p, left, y, width, c.textSecondary);
    y += kPreviewBarHeight + ui::space::Px3;
    line(p, left, y, kKelvraShortLine, ui::withAlpha(c.textSecondary, kHalf));
    y += kPreviewBarHeight + ui::space::Px5;
    const QRectF answer(left, y, width, kKelvraAnswerHeight);
    // The line helper has cleared the pen and changed the brush, so both are set afresh for the
    // answer's outline and fill.
    p.setPen(QPen(c.border, ui::space::Hairline));
    p.setBrush(c.surface);
    p.drawRoundedRect(answer.adjusted(0.5, 0.5, -0.5, -0.5), kKelvraAnswerRadius, kKelvraAnswerRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kPreviewPurple));
    // Centred vertically in the answer: a dot of 8 in a height of 13 leaves 2.5 above and below.
    p.drawEllipse(QRectF(answer.left() + ui::space::Px4, answer.center().y() - kKelvraDot / 2, kKelvraDot, kKelvraDot));
}

// The background is filled square to the box edges, without rounding or an outline.
void SettingsPreviews::paintSimple(QPainter &p, const QRectF &box, const PreviewPalette &c)
{
    p.fillRect(box, c.card);
    const qreal left = box.left() + ui::space::Px8;
    const qreal width = box.width() - 2 * ui::space::Px8;
    qreal y = box.top() + ui::space::Px6;
    line(p, left, y, kSimpleLeadLine, ui::withAlpha(c.textSecondary, kHalf));
    y += kPreviewBarHeight + ui::space::Px4;
    line(p, left, y, width, c.textSecondary);
    y += kPreviewBarHeight + ui::space::Px3;
    line(p, left, y, kSimpleTailLine, ui::withAlpha(c.textSecondary, kFaintTail));
    y += kPreviewBarHeight + ui::space::Px5;
    p.fillRect(QRectF(left, y, width, ui::space::Hairline), c.borderSubtle);
    y += ui::space::Hairline + ui::space::Px5;
    line(p, left, y, kSimpleMarker, QColor(kPreviewPurple));
    line(p, left + kSimpleMarker + ui::space::Px4, y, kSimpleAnswerLine, ui::withAlpha(c.textSecondary, kAnswerText));
    y += kPreviewBarHeight + ui::space::Px3;
    // The second answer repeats the first one's marker and offset, but at 40 % of the text colour,
    // so only the first row carries the purple.
    line(p, left, y, kSimpleMarker, ui::withAlpha(c.textSecondary, kSecondAnswer));
    line(p, left + kSimpleMarker + ui::space::Px4, y, kSimpleTailLine, ui::withAlpha(c.textSecondary, kSecondAnswer));
}

} // namespace kelvra
