/*
 * Asks the user for an export format and hands the answer back through a coroutine. show() chooses
 * between the desktop dialog and this bottom sheet; either one returns the format's integer in a
 * QVariant, which formatFrom() turns into an optional. The sheet arranges itself by hand:
 * metrics() gives the scaled spacing and headerHeight() lays out the two texts, and measuring,
 * placing and painting all start from these two, so a change to the vertical order has to be made
 * in each.
 */
#include "core/export/export_format_sheet.h"

#include "core/export/export_format_dialog.h"
#include "core/export/export_glyphs.h"
#include "core/export/format_icon_tile.h"
#include "core/export/format_tile.h"
#include "core/utils/responsive.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace kelvra {

namespace {
// The handle is drawn at exactly this size, while the icon and text sizes below are base values
// that pass through Responsive first.
constexpr qreal kHandleWidth = 40;
constexpr qreal kHandleHeight = 4;
constexpr qreal kHeaderIcon = 44;
constexpr qreal kTitlePx = 18;
constexpr qreal kSubtitlePx = 13;
constexpr QRgb kHeaderFrom = 0xFF8B45A3;
constexpr QRgb kHeaderTo = 0xFFAB68C4;

// Reads the result of either chooser. No value, or one that does not convert to an integer, means
// no choice was made.
std::optional<ExportFormat> formatFrom(const QVariant &result)
{
    bool ok = false;
    const int value = result.toInt(&ok);
    // The number alone cannot tell: toInt() returns 0 on failure, and 0 is also
    // ExportFormat::image.
    if (!result.isValid() || !ok)
        return std::nullopt;
    return ExportFormat(value);
}
} // namespace

// The list and the subtitle are taken by value so that they live in the coroutine's frame across
// suspensions. The context is used only to open the chooser, not after the wait.
QCoro::Task<std::optional<ExportFormat>> ExportFormatSheet::show(QWidget *context,
                                                                  std::optional<QList<ExportFormat>> formats,
                                                                  QString subtitle)
{
    // Only an unset list is replaced by all formats; an empty one stays empty and gives a chooser
    // without entries.
    const QList<ExportFormat> list = formats.value_or(allExportFormats());
    if (!context)
        co_return std::nullopt;
    if (DesktopDialog::applies(context)) {
        const QString text = subtitle;
        // Captures copies, so the builder does not depend on when it is called.
        std::function<QWidget *()> builder = [list, text]() -> QWidget * { return ExportFormatDialog::build(list, text); };
        const QVariant chosen = co_await DesktopDialog::show(context, std::move(builder), true);
        co_return formatFrom(chosen);
    }
    ui::SheetOptions options;
    options.dismissible = true;
    options.draggable = true;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new ExportFormatSheet(list, subtitle), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    // The route may be gone once this resumes, so only the result is used from here on.
    const QVariant chosen = co_await std::move(result);
    co_return formatFrom(chosen);
}

//  ┌──────────── ▬▬▬ ─────────────┐  drag handle
//  │ [save]  Exportar              │
//  │         subtitle              │
//  │ ┌──────────────────────────┐  │  one FormatTile per format
//  │ └──────────────────────────┘  │
//  └───────────────────────────────┘
ExportFormatSheet::ExportFormatSheet(QList<ExportFormat> formats, QString subtitle, QWidget *parent)
    : QWidget(parent), m_formats(std::move(formats))
{
    m_title.setText(QStringLiteral("Exportar"));
    m_subtitle.setText(subtitle);
    const QPointer<ExportFormatSheet> sheet(this);
    for (ExportFormat format : m_formats) {
        m_tiles.append(new FormatTile(format, [sheet, format] {
            if (!sheet)
                return;
            // The route is looked up at the tap, not in the constructor, because show() creates
            // the sheet before the route that will hold it.
            if (ui::ModalRoute *route = ui::ModalRoute::of(sheet))
                route->close(int(format));
        }, this));
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Exportar"));
}

// The values are matched to the fields of Metrics by position and all are qreal, so a swapped pair
// would still compile. Computed afresh on each call, so a changed scale is picked up without a
// cache to clear.
ExportFormatSheet::Metrics ExportFormatSheet::metrics() const
{
    const Responsive rs(this);
    return {rs.space(ui::space::PaddingPanel), rs.space(ui::space::Px10), rs.space(ui::space::Px24),
            rs.icon(kHeaderIcon), rs.space(ui::space::Gap), rs.space(ui::space::Px10)};
}

// Returns the taller of the icon and the text block. It also styles the two text blocks and lays
// them out at this width, a side effect paintEvent depends on and the reason they are mutable.
qreal ExportFormatSheet::headerHeight(qreal width) const
{
    const Responsive rs(this);
    const Metrics m = metrics();
    m_title.setStyle({rs.text(kTitlePx), ui::FontWeight::Bold});
    m_subtitle.setStyle({rs.text(kSubtitlePx), ui::FontWeight::Regular});
    // Takes off both side pads, the icon and the gap after it. The floor of 1 keeps a very narrow
    // sheet from asking for a zero or negative text width.
    const qreal textWidth = std::max<qreal>(1, width - 2 * m.pad - m.headerIcon - m.gap);
    const qreal text = m_title.layout(textWidth) + ui::space::GapText + m_subtitle.layout(textWidth);
    return std::max(text, m.headerIcon);
}

// Adds up the same column that resizeEvent places: top space, header, a pad, then each tile with a
// gap after it, the last one included, and a closing pad.
int ExportFormatSheet::heightForWidth(int width) const
{
    const Metrics m = metrics();
    qreal h = m.headerTop + headerHeight(width) + m.pad;
    // Truncated as in resizeEvent, so each tile is measured at the width it will really get.
    const int inner = int(width - 2 * m.pad);
    for (const FormatTile *tile : m_tiles)
        h += tile->heightForWidth(inner) + m.tileGap;
    // Rounded up so that a fractional scaled height does not cost the last pixel row.
    return int(std::ceil(h + m.pad));
}

QSize ExportFormatSheet::sizeHint() const
{
    const int w = window() ? window()->width() : ui::space::Px48 * 8;
    return {w, heightForWidth(w)};
}

void ExportFormatSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Metrics m = metrics();
    qreal y = m.headerTop + headerHeight(width()) + m.pad;
    const int inner = int(width() - 2 * m.pad);
    for (FormatTile *tile : m_tiles) {
        const int h = tile->heightForWidth(inner);
        // Only the placed position is truncated; y keeps its fraction, so rounding errors do not
        // add up from row to row.
        tile->setGeometry(int(m.pad), int(y), inner, h);
        y += h + m.tileGap;
    }
}

void ExportFormatSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Metrics m = metrics();
    // Rounded at the top only: the lower corners run off the window's bottom edge.
    QPainterPath shape;
    const QRectF r(rect());
    shape.addRoundedRect(r.adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
    p.fillPath(shape, QColor(ui::color::PageBackground));
    const QRectF handle((width() - kHandleWidth) / 2, m.handleTop, kHandleWidth, kHandleHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Outline));
    p.drawRoundedRect(handle, ui::radius::Handle, ui::radius::Handle);

    // Needed for more than the number: a heightForWidth() query for another width leaves the texts
    // laid out for that width, and this call restores the current one before their heights are
    // read.
    const qreal header = headerHeight(width());
    // The header is as tall as the larger of icon and text, so one fills it and the other is
    // centred. With text 60 high and an icon of 44, the icon starts (60 - 44) / 2 = 8 below the
    // header's top.
    const QRectF icon(m.pad, m.headerTop + (header - m.headerIcon) / 2, m.headerIcon, m.headerIcon);
    paintFormatIconTile(p, icon, QColor::fromRgba(kHeaderFrom), QColor::fromRgba(kHeaderTo), glyph::Save);
    const qreal textLeft = icon.right() + m.gap;
    const qreal block = m_title.height() + ui::space::GapText + m_subtitle.height();
    const qreal top = m.headerTop + (header - block) / 2;
    m_title.paint(p, QPointF(textLeft, top), ui::color::TextPrimary);
    m_subtitle.paint(p, QPointF(textLeft, top + m_title.height() + ui::space::GapText), ui::color::TextBody);
}

} // namespace kelvra

#include "moc_export_format_sheet.cpp"
