/*
 * Measures and paints an option tile from one set of metrics. heightForWidth and paintContent both
 * get the text's width from textWidth, so the lines wrap in paint as they did when measured. The
 * text blocks keep the result of their last layout, so each use lays them out first.
 */
#include "core/services/pdf/widgets/pdf_choice_tile.h"

#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

PdfChoiceTile::PdfChoiceTile(const QString &title, const QString &subtitle, bool enabled, PdfChoiceTileMetrics metrics,
                             QWidget *parent)
    : ui::Pressable(parent), m_metrics(metrics)
{
    m_title.setText(title);
    m_title.setStyle(m_metrics.title);
    m_subtitle.setText(subtitle);
    m_subtitle.setStyle(m_metrics.subtitle);
    setEnabled(enabled);
    if (enabled) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag Qt layouts would not ask heightForWidth, and a subtitle that wraps would
    // not make the tile taller.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal PdfChoiceTile::textWidth(int width) const
{
    // Takes off the padding at both ends, the icon, the chevron and a gap beside each. The floor
    // of 1 keeps a very narrow tile from asking for a zero or negative width.
    return std::max<qreal>(1, width - 2 * ui::space::PaddingCard - m_metrics.icon - m_metrics.chevron - 2 * ui::space::Gap);
}

int PdfChoiceTile::heightForWidth(int width) const
{
    const qreal w = textWidth(width);
    const qreal text = m_title.layout(w) + m_metrics.textGap + m_subtitle.layout(w);
    // The icon sets the least height when the text is shorter; rounding up keeps a fraction of a
    // pixel from cutting the text.
    return int(std::ceil(std::max(text, m_metrics.icon) + 2 * ui::space::PaddingCard));
}

QSize PdfChoiceTile::sizeHint() const
{
    const int w = ui::space::Px48 * 7;
    return {w, heightForWidth(w)};
}

//  ┌──────────────────────────────────────────┐
//  │ [icon]  Title                          > │
//  │         subtitle                         │
//  └──────────────────────────────────────────┘
void PdfChoiceTile::paintContent(QPainter &p, const PdfChoiceTileInk &ink) const
{
    const qreal pad = ui::space::PaddingCard;
    const qreal icon = m_metrics.icon;
    const qreal chevron = m_metrics.chevron;
    ui::IconGlyph{ink.icon, icon, ink.iconColor}.paint(p, QRectF(pad, (height() - icon) / 2, icon, icon));
    // Laid out again because a layout may have asked for the height at another width since, which
    // leaves the lines wrapped for that width.
    const qreal w = textWidth(width());
    m_title.layout(w);
    m_subtitle.layout(w);
    const qreal textLeft = pad + icon + ui::space::Gap;
    const qreal block = m_title.height() + m_metrics.textGap + m_subtitle.height();
    // Title and subtitle are centred as one block: with heights 20 and 16, a gap of 4 and a tile
    // 72 high, the block is 40, the title starts at 16 and the subtitle at 40.
    const qreal top = (height() - block) / 2;
    m_title.paint(p, QPointF(textLeft, top), ink.title);
    m_subtitle.paint(p, QPointF(textLeft, top + m_title.height() + m_metrics.textGap), ink.subtitle);
    ui::IconGlyph{pdf_glyph::Chevron, chevron, ink.chevron}.paint(
        p, QRectF(width() - pad - chevron, (height() - chevron) / 2, chevron, chevron));
}

} // namespace kelvra

#include "moc_pdf_choice_tile.cpp"
