/*
 * Asks for an export period and returns the choice to the awaiting caller, as a desktop dialog or
 * a bottom sheet. A period tile finishes at once; the custom tile first awaits the date dialog and
 * finishes only if that gave a range. Both paths meet in finish, which closes the surrounding
 * route with a QVariant that show unpacks. Heights and tile positions are worked out by hand, so
 * heightForWidth and resizeEvent must agree.
 */
#include "features/screens/timer/history/export/export_period_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/timer/history/export/custom_date_dialog.h"
#include "features/screens/timer/history/export/export_period_tiles.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace kelvra {

namespace {
constexpr int kPeriodGap = 12;
constexpr int kSheetPad = 20;
constexpr int kSheetHeaderTop = 28;
constexpr int kSheetHeaderHeight = 48;
constexpr int kDesktopMaxWidth = 640;
constexpr QRgb kPeriodSheetPurple = 0xFF8B45A3;
} // namespace

QString exportPeriodFormatLabel(ExportFormat format)
{
    switch (format) {
    case ExportFormat::image: return QStringLiteral("Imagem");
    case ExportFormat::excel: return QStringLiteral("Excel (XLSX)");
    case ExportFormat::text: return QStringLiteral("Texto (TXT)");
    case ExportFormat::json: return QStringLiteral("JSON");
    }
    return QStringLiteral("Imagem");
}

char32_t exportPeriodFormatGlyph(ExportFormat format)
{
    switch (format) {
    case ExportFormat::image: return 0xE31C;
    case ExportFormat::excel: return 0xE326;
    case ExportFormat::text: return 0xE0CC;
    case ExportFormat::json: return 0xE36A;
    }
    return 0xE31C;
}

// The whole label is lowered, so Excel reads «Período para excel (xlsx)».
QString ExportPeriodSheet::subtitle(ExportFormat format)
{
    return QStringLiteral("Período para ") + exportPeriodFormatLabel(format).toLower();
}

QCoro::Task<std::optional<ExportSelection>> ExportPeriodSheet::show(QWidget *context, std::optional<QDateTime> firstDay,
                                                                    ExportFormat format)
{
    if (!context)
        co_return std::nullopt;
    QVariant chosen;
    if (DesktopDialog::applies(context)) {
        // Captures by value, so the builder does not depend on this coroutine's parameters when it
        // runs. The sheet is built in its desktop form because the dialog supplies the header
        // itself.
        std::function<QWidget *()> builder = [firstDay, format]() -> QWidget * {
            DesktopDialogOptions o;
            o.icon = exportPeriodFormatGlyph(format);
            o.accent = QColor(kPeriodSheetPurple);
            o.title = kDesktopTitle;
            o.subtitle = subtitle(format);
            o.maxWidth = kDesktopMaxWidth;
            o.scrollable = true;
            o.body = new ExportPeriodSheet(firstDay, format, true);
            return new DesktopDialog(std::move(o));
        };
        chosen = co_await DesktopDialog::show(context, std::move(builder), true);
    } else {
        ui::SheetOptions options;
        options.dismissible = true;
        options.draggable = true;
        ui::SheetRoute *route = ui::SheetRoute::show(context, new ExportPeriodSheet(firstDay, format, false), options);
        // Taken before the first suspension: the route deletes itself once it has closed.
        QCoro::Task<QVariant> result = route->result();
        chosen = co_await std::move(result);
    }
    using Chosen = std::optional<ExportSelection>;
    // Closing without a choice may leave the variant invalid or of another type; both count as no
    // selection. The type must match exactly what finish stores.
    if (!chosen.isValid() || !chosen.canConvert<Chosen>())
        co_return std::nullopt;
    co_return chosen.value<Chosen>();
}

//  mobile                                    desktop (inside DesktopDialog)
//  ┌────────── ▬▬▬ ───────────┐              ┌──────────┐ ┌──────────┐
//  │ [fmt] Selecionar Período │              │  Hoje    │ │ Semana   │
//  │       Período para …     │              └──────────┘ └──────────┘
//  │ [Hoje ................>] │              ┌──────────┐ ┌──────────┐
//  │ …                        │              │  Mês     │ │  Ano     │
//  │ [Período Personalizado>] │              └──────────┘ └──────────┘
//  └──────────────────────────┘              [Período Personalizado  >]
ExportPeriodSheet::ExportPeriodSheet(std::optional<QDateTime> firstDay, ExportFormat format, bool desktop, QWidget *parent)
    : QWidget(parent), m_firstDay(std::move(firstDay)), m_format(format), m_desktop(desktop)
{
    setAccessibleName(desktop ? kDesktopTitle : kMobileTitle);
    // The callbacks hold a guarded pointer, so one that runs after the sheet is gone does nothing.
    const QPointer<ExportPeriodSheet> self(this);
    for (const PeriodOption &option : exportPeriodOptions()) {
        // Copied out because the callback outlives the loop's reference to option.
        const ExportPeriod period = option.period;
        m_tiles << new PeriodOptionTile(option, desktop ? PeriodOptionTile::Form::card : PeriodOptionTile::Form::row,
                                        [self, period] {
                                            if (self)
                                                self->finish(ExportSelection(period));
                                        },
                                        this);
    }
    m_custom = new CustomRangeTile([self] {
        if (self)
            self->onCustomTap();
    }, this);
    // Without the height-for-width flag, layouts would not ask heightForWidth.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The selection is wrapped in an optional because show converts to that very type; storing a bare
// ExportSelection would not match it. On mobile nothing happens when no route surrounds the sheet.
void ExportPeriodSheet::finish(const ExportSelection &selection)
{
    const QVariant result = QVariant::fromValue(std::optional<ExportSelection>(selection));
    if (m_desktop)
        DesktopDialog::close(this, result);
    else if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(result);
}

// Further taps are dropped while the date dialog is open, so a second one cannot be stacked on it.
void ExportPeriodSheet::onCustomTap()
{
    if (m_busy)
        return;
    fireAndForget(runCustom(QPointer<ExportPeriodSheet>(this)), "export custom range");
}

// Static, with a guarded pointer instead of this, because the sheet can be destroyed while the
// dialog is awaited. QCoro tasks start running at the call, so self is still alive up to the first
// co_await and m_busy is set before onCustomTap returns.
QCoro::Task<> ExportPeriodSheet::runCustom(QPointer<ExportPeriodSheet> self)
{
    self->m_busy = true;
    self->m_custom->setBusy(true);
    const std::optional<QDateTime> firstDay = self->m_firstDay;
    const ExportFormat format = self->m_format;
    std::optional<ExportDateRange> range;
    try {
        range = co_await CustomDateDialog::show(self, firstDay, format);
    } catch (...) {
        // Frees the tile for another try if the sheet survived, then passes the exception on to
        // fireAndForget.
        if (self) {
            self->m_busy = false;
            self->m_custom->setBusy(false);
        }
        throw;
    }
    // Must come before any use of self: the pointer is null if the sheet went away during the
    // wait.
    if (!self)
        co_return;
    self->m_busy = false;
    self->m_custom->setBusy(false);
    // Without a range the sheet stays open, with the tile usable again, so another period can be
    // chosen.
    if (range)
        self->finish(ExportSelection(ExportPeriod::custom, *range));
}

// On mobile the tiles start below the painted header: 28 + 48 + 20 = 96. On desktop the dialog
// draws the header, so they start at 0.
qreal ExportPeriodSheet::contentTop() const
{
    return m_desktop ? 0 : kSheetHeaderTop + kSheetHeaderHeight + kSheetPad;
}

// The width is ignored because rows and cards have fixed heights. Desktop counts two rows of
// cards, a gap after each and the custom tile. On mobile four period tiles make five rows with 40
// of gaps, plus 96 above and 40 below.
int ExportPeriodSheet::heightForWidth(int) const
{
    if (m_desktop)
        return 2 * PeriodOptionTile::kCardHeight + kPeriodGap + kPeriodGap + CustomRangeTile::kHeight;
    const int rows = int(m_tiles.size()) + 1;
    return int(contentTop()) + rows * PeriodOptionTile::kRowHeight + (rows - 1) * 10 + kSheetPad + kSheetPad;
}

QSize ExportPeriodSheet::sizeHint() const
{
    // Desktop asks for 640 − 48 = 592; on mobile the sheet takes its window's width.
    const int w = m_desktop ? kDesktopMaxWidth - 48 : (window() ? window()->width() : 390);
    return {w, heightForWidth(w)};
}

void ExportPeriodSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_desktop) {
        // Two equal columns with a gap between them: 592 wide gives cards of 290, the second
        // starting at 302.
        const int cardWidth = (width() - kPeriodGap) / 2;
        for (int i = 0; i < m_tiles.size(); ++i) {
            // Fills left to right, then down: index 2 lands in row 1, column 0. The custom tile
            // sits under two rows, so a fifth period tile would land on it unless top and
            // heightForWidth grew too.
            const int row = i / 2, column = i % 2;
            m_tiles[i]->setGeometry(column * (cardWidth + kPeriodGap), row * (PeriodOptionTile::kCardHeight + kPeriodGap), cardWidth,
                                    PeriodOptionTile::kCardHeight);
        }
        const int top = 2 * PeriodOptionTile::kCardHeight + kPeriodGap + kPeriodGap;
        m_custom->setGeometry(0, top, width(), CustomRangeTile::kHeight);
        return;
    }
    int y = int(contentTop());
    const int inner = width() - 2 * kSheetPad;
    for (PeriodOptionTile *tile : m_tiles) {
        tile->setGeometry(kSheetPad, y, inner, PeriodOptionTile::kRowHeight);
        y += PeriodOptionTile::kRowHeight + 10;
    }
    // After the loop y already includes the gap below the last period tile.
    m_custom->setGeometry(kSheetPad, y, inner, CustomRangeTile::kHeight);
}

void ExportPeriodSheet::paintEvent(QPaintEvent *)
{
    // The dialog supplies background and header on desktop, so only the tiles show.
    if (m_desktop)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape runs past the bottom edge by one radius. The lower round corners fall outside the
    // widget and are clipped, leaving only the top ones visible.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
    p.fillPath(shape, QColor(ui::color::Surface));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Outline));
    // The drag handle, centred: at 390 wide it starts at 175.
    p.drawRoundedRect(QRectF((width() - 40) / 2.0, 10, 40, 4), 2, 2);

    // Centres the 44 badge in the 48 header, so it starts 2 below the header's top; the inset of
    // 11 then leaves the glyph its 22.
    const QRectF icon(kSheetPad, kSheetHeaderTop + (kSheetHeaderHeight - 44) / 2.0, 44, 44);
    p.setBrush(ui::withAlpha(QColor(kPeriodSheetPurple), 0.25));
    p.drawRoundedRect(icon, 12, 12);
    ui::IconGlyph{exportPeriodFormatGlyph(m_format), 22, QColor(0xFFAB68C4)}.paint(p, icon.adjusted(11, 11, -11, -11));
    const qreal left = icon.right() + 12;
    const QFont titleFont = ui::font(ui::TextStyle{18, ui::FontWeight::Bold});
    const QFont subFont = ui::font(ui::TextStyle{13, ui::FontWeight::Regular});
    const QFontMetricsF tm(titleFont), sm(subFont);
    // Centres title and subtitle as one block with 2 between them, whatever heights the fonts
    // report.
    const qreal top = kSheetHeaderTop + (kSheetHeaderHeight - tm.height() - sm.height() - 2) / 2;
    p.setFont(titleFont);
    p.setPen(QColor(ui::color::TextPrimary));
    p.drawText(QRectF(left, top, width() - left - kSheetPad, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, kMobileTitle);
    p.setFont(subFont);
    p.setPen(QColor(ui::color::TextBody));
    p.drawText(QRectF(left, top + tm.height() + 2, width() - left - kSheetPad, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(subtitle(m_format), Qt::ElideRight, width() - left - kSheetPad));
}

} // namespace kelvra

#include "moc_export_period_sheet.cpp"
