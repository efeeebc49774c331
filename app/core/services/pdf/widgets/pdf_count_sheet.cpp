/*
 * Shows the count question in the form that suits the window, and implements the bottom sheet form
 * by hand-placed children and painted header text. The constructor makes one tile per option plus
 * a cancel button, and a press on any of them ends in closeWith(), which hands the result to the
 * surrounding modal route. Height is worked out from width: headerHeight() measures the texts,
 * heightForWidth() adds the rows, and resizeEvent() places the children by the same sums. Those
 * three and paintEvent() share their spacing, so a change to one has to be made in the others.
 */
#include "core/services/pdf/widgets/pdf_count_sheet.h"

#include "core/services/pdf/widgets/pdf_choice_route.h"
#include "core/services/pdf/widgets/pdf_count_button.h"
#include "core/services/pdf/widgets/pdf_count_dialog.h"
#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "core/services/pdf/widgets/pdf_option_tile.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSheetHandleWidth = 40;
constexpr qreal kSheetHandleHeight = 4;
constexpr qreal kSheetHeaderIcon = 22;
constexpr qreal kCountSheetTitlePx = 18;
constexpr qreal kSheetSubtitlePx = 13;
constexpr int kSheetCancelHeight = 44;
} // namespace

QCoro::Task<std::optional<int>> showPdfCountSheet(QWidget *context, int loaded)
{
    // Both builders hold their own copy of loaded, so they stay valid however late the chosen one
    // is run.
    return showPdfChoice(
        context, [loaded]() -> QWidget * { return PdfCountDialog::build(loaded); },
        [loaded]() -> QWidget * { return new PdfCountSheet(loaded); });
}

//  ┌──────────── ▬▬▬ ─────────────┐  grab handle
//  │ [doc] Gerar PDF               │
//  │ Quantas questões deseja …     │
//  │ ┌──────────────────────────┐  │  one PdfOptionTile per option
//  │ └──────────────────────────┘  │
//  │          Cancelar             │
//  └───────────────────────────────┘
PdfCountSheet::PdfCountSheet(int loaded, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PdfCountSheet"));
    m_title.setText(QStringLiteral("Gerar PDF"));
    m_title.setStyle({kCountSheetTitlePx, ui::FontWeight::Bold});
    m_subtitle.setText(QStringLiteral("Quantas questões deseja incluir no PDF?"));
    m_subtitle.setStyle({kSheetSubtitlePx, ui::FontWeight::Regular});
    // With 30 loaded this makes three tiles, for 10, 25 and all 30; with 10 or fewer, just the
    // "all" tile.
    for (const PdfCountOption &option : PdfCountOptions::build(loaded)) {
        auto *tile = new PdfOptionTile(option, this);
        // Copied out because the option list is a temporary that ends with the loop, while the
        // press handler lives as long as the tile.
        const int count = option.count;
        tile->onPressed = [this, count] { closeWith(count); };
        m_tiles.append(tile);
    }
    m_cancel = new PdfCountButton(PdfCountButton::Look::Text, QStringLiteral("Cancelar"), 0, this);
    m_cancel->onPressed = [this] { closeWith(std::nullopt); };
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Qt layouts ask for heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Gerar PDF"));
}

// A dismissal closes the route with an invalid QVariant, which stays distinct from any int count.
// Outside a modal route nothing happens.
void PdfCountSheet::closeWith(std::optional<int> count)
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(count ? QVariant(*count) : QVariant());
}

// Measuring also lays out the mutable text blocks. paintEvent() reads the title's height without a
// layout of its own, so it depends on this having run. The title gets less width than the
// subtitle, since the icon and a gap stand before it.
qreal PdfCountSheet::headerHeight(qreal width) const
{
    const qreal inner = std::max<qreal>(1, width - 2 * ui::space::PaddingPanel);
    const qreal title = std::max<qreal>(kSheetHeaderIcon, m_title.layout(inner - kSheetHeaderIcon - ui::space::GapSmall));
    return ui::space::Px12 + kSheetHandleHeight + ui::space::GapLarge + title + ui::space::GapSmall +
           m_subtitle.layout(inner) + ui::space::GapLarge;
}

// Adds up the same pieces as resizeEvent(): header, tiles each followed by a gap, cancel button,
// then the bottom padding. The sum is rounded up so that no fraction of a pixel is cut off the
// end.
int PdfCountSheet::heightForWidth(int width) const
{
    const int inner = int(width - 2 * ui::space::PaddingPanel);
    qreal h = headerHeight(width);
    for (const PdfOptionTile *tile : m_tiles)
        h += tile->heightForWidth(inner) + ui::space::GapSmall;
    // The system's bottom inset is the window edge on the desktop: the padding keeps clear.
    return int(std::ceil(h + kSheetCancelHeight + ui::space::PaddingPanel));
}

QSize PdfCountSheet::sizeHint() const
{
    // The hint takes the window's width, so its height allows for the line breaks the texts have
    // at that width.
    const int w = window() ? window()->width() : ui::space::Px48 * 8;
    return {w, heightForWidth(w)};
}

void PdfCountSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int pad = ui::space::PaddingPanel;
    const int inner = width() - 2 * pad;
    // y keeps its fraction from row to row and is cut to whole pixels only when a child is placed,
    // so the cuts don't add up.
    qreal y = headerHeight(width());
    for (PdfOptionTile *tile : std::as_const(m_tiles)) {
        const int h = tile->heightForWidth(inner);
        tile->setGeometry(pad, int(y), inner, h);
        y += h + ui::space::GapSmall;
    }
    if (m_cancel)
        m_cancel->setGeometry(pad, int(y), inner, kSheetCancelHeight);
}

void PdfCountSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top only: the lower corners run off the window's bottom edge.
    QPainterPath shape;
    const QRectF r(rect());
    // The shape reaches one corner radius below the widget, so its lower curves begin just at the
    // bottom edge and are clipped away, leaving straight sides.
    shape.addRoundedRect(r.adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
    p.fillPath(shape, QColor(ui::color::PageBackground));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Outline));
    p.drawRoundedRect(QRectF((width() - kSheetHandleWidth) / 2, ui::space::Px12, kSheetHandleWidth, kSheetHandleHeight),
                      ui::radius::Handle, ui::radius::Handle);

    const qreal pad = ui::space::PaddingPanel;
    // The same first three terms as in headerHeight(); if they differ, the painted header drifts
    // from the tiles below it.
    const qreal top = ui::space::Px12 + kSheetHandleHeight + ui::space::GapLarge;
    // The row is as high as the taller of icon and title, and the other is centred in it: beside a
    // title 30 high, the 22 icon moves down by 4.
    const qreal titleRow = std::max<qreal>(kSheetHeaderIcon, m_title.height());
    ui::IconGlyph{pdf_glyph::Document, kSheetHeaderIcon, ui::color::AccentLight}.paint(
        p, QRectF(pad, top + (titleRow - kSheetHeaderIcon) / 2, kSheetHeaderIcon, kSheetHeaderIcon));
    m_title.paint(p, QPointF(pad + kSheetHeaderIcon + ui::space::GapSmall, top + (titleRow - m_title.height()) / 2),
                  ui::color::TextPrimary);
    m_subtitle.paint(p, QPointF(pad, top + titleRow + ui::space::GapSmall), ui::color::TextBody);
}

} // namespace kelvra

#include "moc_pdf_count_sheet.cpp"
