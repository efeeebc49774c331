/*
 * Paints one option of the sheet as a rounded card. The text layout, the press state and the
 * drawing of icon, texts and chevron come from PdfChoiceTile; this class adds the option itself,
 * the fixed metrics and the colours. The option's all flag decides between the tinted and the
 * plain look.
 */
#include "core/services/pdf/widgets/pdf_option_tile.h"

#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr PdfChoiceTileMetrics kOptionTileMetrics{.icon = 22,
                                                  .chevron = 18,
                                                  .title = {15, ui::FontWeight::SemiBold},
                                                  .subtitle = {12, ui::FontWeight::Regular},
                                                  .textGap = ui::space::GapText};
constexpr qreal kAllTint = 0.16;
constexpr qreal kAllBorder = 0.45;
} // namespace

// The base class is initialised before m_option, so title and subtitle are read before the move
// can empty the parameter.
PdfOptionTile::PdfOptionTile(PdfCountOption option, QWidget *parent)
    : PdfChoiceTile(option.title, option.subtitle, true, kOptionTileMetrics, parent), m_option(std::move(option))
{
}

void PdfOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so that a one-pixel border centred on this path falls on
    // whole pixels and isn't clipped at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, ui::radius::Card, ui::radius::Card);
    const QColor accent(ui::color::Accent);
    if (m_option.all) {
        p.fillPath(shape, ui::withAlpha(accent, kAllTint));
        p.setPen(QPen(ui::withAlpha(accent, kAllBorder), ui::space::Hairline));
    } else {
        p.fillPath(shape, QColor(ui::color::Surface));
        p.setPen(QPen(QColor(ui::color::Outline), ui::space::Hairline));
    }
    // The pressed colour goes over the card's fill but under the border, which is stroked last
    // with the pen chosen above.
    if (isPressed())
        p.fillPath(shape, QColor(ui::color::Hairline));
    p.drawPath(shape);

    const QColor iconInk = m_option.all ? QColor(ui::color::AccentLight) : QColor(ui::color::TextBody);
    paintContent(p, {.icon = m_option.all ? pdf_glyph::AllQuestions : pdf_glyph::Document,
                     .iconColor = iconInk,
                     .title = m_option.all ? QColor(ui::color::AccentLight) : QColor(ui::color::TextPrimary),
                     .subtitle = ui::color::TextBody,
                     .chevron = ui::color::TextMuted});
}

} // namespace kelvra

#include "moc_pdf_option_tile.cpp"
