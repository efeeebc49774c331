/*
 * Draws a glyph and a text on one line in a shared colour. The same textFont serves both measuring
 * and painting, so the size hint fits the text that is drawn, and the fixed size policy holds a
 * layout to that hint.
 */
#include "features/screens/simulations/widgets/join/join_detail_item.h"

#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kJoinDetailDetailText = 14;
constexpr qreal kJoinDetailDetailGlyph = 16;
constexpr int kJoinDetailDetailHeight = 24;
constexpr qreal kJoinDetailCodeSpacing = 1.0;
} // namespace

JoinDetailItem::JoinDetailItem(char32_t glyph, QString text, std::optional<QColor> color, bool monospace, QWidget *parent)
    : QWidget(parent), m_glyph(glyph), m_text(std::move(text)), m_color(color.value_or(ui::color::TextBody.color())),
      m_monospace(monospace)
{
    // Uses the member because the parameter has already been moved from.
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont JoinDetailItem::textFont() const
{
    if (!m_monospace)
        return ui::font(ui::TextStyle{kJoinDetailDetailText, ui::FontWeight::Medium});
    return ui::monoFont({qreal(kJoinDetailDetailText), ui::FontWeight::Bold, qreal(kJoinDetailCodeSpacing)});
}

QSize JoinDetailItem::sizeHint() const
{
    const QFontMetrics fm(textFont());
    // The final Px2 is spare room beyond the text's advance width.
    return {int(kJoinDetailDetailGlyph) + ui::space::Px6 + fm.horizontalAdvance(m_text) + ui::space::Px2, kJoinDetailDetailHeight};
}

void JoinDetailItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred vertically: at the hinted height of 24 the glyph starts at (24 - 16) / 2 = 4.
    const QRectF glyph(0, (height() - kJoinDetailDetailGlyph) / 2, kJoinDetailDetailGlyph, kJoinDetailDetailGlyph);
    ui::IconGlyph{m_glyph, kJoinDetailDetailGlyph, m_color}.paint(p, glyph);
    p.setFont(textFont());
    p.setPen(m_color);
    // The rectangle keeps the full widget width and so reaches past the right edge; with left
    // alignment this does not shift the text.
    p.drawText(QRectF(glyph.right() + ui::space::Px6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace kelvra

#include "moc_join_detail_item.cpp"
