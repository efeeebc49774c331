/*
 * Asks for the scope of the calendar PDF in one of two forms built from the same option list, and
 * hands the answer back through a coroutine. In the sheet a tapped tile closes the surrounding
 * route with the scope as an int; in the dialog the picked row gives that int through answer().
 * showCalendarPdfSheet() turns the int back into the enum, or into nothing when no choice came.
 * The sheet lays itself out by hand, so headerHeight(), heightForWidth(), resizeEvent() and
 * paintEvent() must agree on the same spacings.
 */
#include "features/screens/calendar/widgets/calendar_pdf_sheet.h"

#include "core/services/pdf/widgets/pdf_choice_route.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kUpcomingGlyph = 0xE304;  // calendar-clock
constexpr char32_t kWholeGlyph = 0xE2BD;     // calendar-range
constexpr QSize kPdfSheetHandle{36, 4};
constexpr qreal kPdfSheetGlyph = 20;
constexpr qreal kPdfSheetGlyphBox = 40;
constexpr qreal kPdfDisabledOpacity = 0.45;
constexpr qreal kPdfBadgeAlpha = 0.12;
constexpr int kPdfTileGap = ui::space::Px10;
constexpr int kPdfDialogMaxWidth = 520;
constexpr ui::TextStyle kPdfSheetTitle{17, ui::FontWeight::Bold};
constexpr ui::TextStyle kPdfSheetSubtitle{13, ui::FontWeight::Regular};
constexpr PdfChoiceTileMetrics kPdfTileMetrics{.icon = 18,
                                               .chevron = 14,
                                               .title = {14, ui::FontWeight::SemiBold},
                                               .subtitle = {11, ui::FontWeight::Regular},
                                               .textGap = ui::space::Px2};
constexpr qreal kPdfSheetRadius = 20;

// Finds the route that hosts the widget and closes it with the result; outside a route the call
// does nothing.
void closeRoute(QWidget *from, const QVariant &result)
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(from))
        route->close(result);
}
} // namespace

// Only exactly 1 takes the singular, so 0 gives "0 eventos, " and then the tail.
QString calendarPdfCount(int n, const QString &tail)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" evento, ") : QStringLiteral(" eventos, ")) + tail;
}

// With allCount 5 and upcomingCount 0 the first option reads "0 eventos, …" and is disabled, while
// the second reads "5 eventos, …" and can be chosen. The order matters to the dialog, which picks
// the first enabled entry.
QList<CalendarPdfScopeOption> calendarPdfScopeOptions(int allCount, int upcomingCount)
{
    return {{CalendarPdfScope::upcoming, kUpcomingGlyph, QStringLiteral("Só o que ainda vai acontecer"),
             calendarPdfCount(upcomingCount, QStringLiteral("incluindo o que está rolando agora")), upcomingCount > 0},
            {CalendarPdfScope::all, kWholeGlyph, QStringLiteral("Calendário completo"),
             calendarPdfCount(allCount, QStringLiteral("o que já passou sai em cinza")), allCount > 0}};
}

// Suspends until the route closes. Both factories carry their own copy of the options, so neither
// depends on this frame's list when it is run.
QCoro::Task<std::optional<CalendarPdfScope>> showCalendarPdfSheet(QWidget *context, int allCount, int upcomingCount)
{
    const QList<CalendarPdfScopeOption> options = calendarPdfScopeOptions(allCount, upcomingCount);
    std::function<QWidget *()> dialog = [options]() -> QWidget * { return CalendarPdfDialog::build(options); };
    std::function<QWidget *()> sheet = [options]() -> QWidget * { return new CalendarPdfSheet(options); };
    QCoro::Task<std::optional<int>> choice = showPdfChoice(context, std::move(dialog), std::move(sheet));
    const std::optional<int> chosen = co_await std::move(choice);
    if (!chosen)
        co_return std::nullopt;
    // Anything but the upcoming value counts as the whole calendar, so a new scope in the enum
    // needs its own case here.
    co_return *chosen == int(CalendarPdfScope::upcoming) ? CalendarPdfScope::upcoming : CalendarPdfScope::all;
}

// ---- tile ---------------------------------------------------------------------------

CalendarPdfScopeTile::CalendarPdfScopeTile(CalendarPdfScopeOption option, QWidget *parent)
    : PdfChoiceTile(option.title, option.subtitle, option.enabled, kPdfTileMetrics, parent), m_option(std::move(option))
{
}

// The opacity is set before anything is drawn, so a disabled tile fades as a whole: box, glyph,
// texts and chevron alike. A press mixes 12 % of the accent into the box colour.
void CalendarPdfScopeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_option.enabled)
        p.setOpacity(kPdfDisabledOpacity);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    p.fillPath(box, isPressed() ? ui::blend(ui::color::Hairline, ui::color::Accent, 0.12) : QColor(ui::color::Hairline));
    paintContent(p, {.icon = m_option.glyph,
                     .iconColor = ui::color::Accent,
                     .title = ui::color::TextPrimary,
                     .subtitle = ui::color::TextBody,
                     .chevron = ui::color::TextBody});
}

// ---- sheet --------------------------------------------------------------------------

//  ┌──────────── ▬▬▬ ─────────────┐  grab handle
//  │ [pdf] Baixar em PDF           │
//  │ O que você quer no PDF?       │
//  │ ┌──────────────────────────┐  │  one tile per option, 10 px apart
//  │ └──────────────────────────┘  │
//  └───────────────────────────────┘
CalendarPdfSheet::CalendarPdfSheet(QList<CalendarPdfScopeOption> options, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarPdfSheet"));
    m_title.setText(QStringLiteral("Baixar em PDF"));
    m_title.setStyle(kPdfSheetTitle);
    m_subtitle.setText(QStringLiteral("O que você quer no PDF?"));
    m_subtitle.setStyle(kPdfSheetSubtitle);
    for (const CalendarPdfScopeOption &option : options) {
        auto *tile = new CalendarPdfScopeTile(option, this);
        const int scope = int(option.scope);
        // The scope is captured by value because the loop's option reference ends with the
        // constructor's argument. Capturing the sheet is fine as the tile is its child and dies
        // with it.
        tile->onPressed = [this, scope] { closeRoute(this, scope); };
        m_tiles.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Baixar em PDF"));
}

// Wraps both texts for the given width and sums the rows from the top edge down to the first tile.
// layout() changes the text blocks, which is why they are mutable members used from a const
// method; paintEvent() later reads the heights it left.
qreal CalendarPdfSheet::headerHeight(qreal width) const
{
    // Kept at 1 or more so that a very narrow sheet never asks the subtitle for a zero or negative
    // width.
    const qreal inner = std::max<qreal>(1, width - 2 * ui::space::PaddingPanel);
    // The title shares its row with the 40 px badge, so it wraps in what is left beside it, and
    // the row is never lower than the badge.
    const qreal title = std::max<qreal>(kPdfSheetGlyphBox, m_title.layout(inner - kPdfSheetGlyphBox - ui::space::Gap));
    return ui::space::Px12 + kPdfSheetHandle.height() + ui::space::GapLarge + title + ui::space::Px12 +
           m_subtitle.layout(inner) + ui::space::GapLarge;
}

// Each tile adds its height and one gap, and the gap after the last is taken off again: two tiles
// of 60 px add 60 + 10 + 60 + 10 - 10 = 130 px to the header, before the bottom padding. Rounded
// up so that a fraction does not cut the last row.
int CalendarPdfSheet::heightForWidth(int width) const
{
    const int inner = width - 2 * ui::space::PaddingPanel;
    qreal h = headerHeight(width);
    for (const CalendarPdfScopeTile *tile : m_tiles)
        h += tile->heightForWidth(inner) + kPdfTileGap;
    // The system's bottom inset is the window edge on the desktop: the padding keeps clear.
    return int(std::ceil(h - kPdfTileGap + ui::space::PaddingPanel));
}

// Asks for the full width of the window, with the height that the wrapped texts need at that
// width.
QSize CalendarPdfSheet::sizeHint() const
{
    const int w = window() ? window()->width() : ui::space::Px48 * 8;
    return {w, heightForWidth(w)};
}

// Stacks the tiles below the header with the same sums as heightForWidth(); a change to one has to
// be made in the other. The header is measured again here, so the texts are wrapped for the real
// width before painting.
void CalendarPdfSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int pad = ui::space::PaddingPanel;
    const int inner = width() - 2 * pad;
    qreal y = headerHeight(width());
    for (CalendarPdfScopeTile *tile : std::as_const(m_tiles)) {
        const int h = tile->heightForWidth(inner);
        // y keeps its fraction while the geometry is cut to whole pixels, so rounding does not add
        // up from tile to tile.
        tile->setGeometry(pad, int(y), inner, h);
        y += h + kPdfTileGap;
    }
}

void CalendarPdfSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top only: the lower corners run off the window's bottom edge.
    QPainterPath shape;
    const QRectF r(rect());
    // The shape reaches one corner radius (20 px) below the widget, where the lower arcs are
    // clipped away.
    shape.addRoundedRect(r.adjusted(0, 0, 0, kPdfSheetRadius), kPdfSheetRadius, kPdfSheetRadius);
    p.fillPath(shape, QColor(ui::color::Surface));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Hairline));
    p.drawRoundedRect(QRectF((width() - kPdfSheetHandle.width()) / 2.0, ui::space::Px12, kPdfSheetHandle.width(),
                             kPdfSheetHandle.height()),
                      ui::radius::Handle, ui::radius::Handle);

    const qreal pad = ui::space::PaddingPanel;
    // Repeats the first terms of headerHeight(); if they drift apart, the header text no longer
    // fits above the tiles.
    const qreal top = ui::space::Px12 + kPdfSheetHandle.height() + ui::space::GapLarge;
    const qreal titleRow = std::max<qreal>(kPdfSheetGlyphBox, m_title.height());
    // Centred in the title row: a title of 60 px in height puts the 40 px badge 10 px below the
    // row's top, and a one-line title is centred on the badge instead.
    const QRectF badge(pad, top + (titleRow - kPdfSheetGlyphBox) / 2, kPdfSheetGlyphBox, kPdfSheetGlyphBox);
    p.setBrush(ui::color::Accent.withAlpha(kPdfBadgeAlpha).color());
    p.drawRoundedRect(badge, ui::radius::Card, ui::radius::Card);
    // The 20 px glyph sits in the middle of the 40 px badge, with 10 px free on each side.
    ui::IconGlyph{kCalendarPdfGlyph, kPdfSheetGlyph, ui::color::Accent}.paint(
        p, QRectF(badge.center() - QPointF(kPdfSheetGlyph / 2, kPdfSheetGlyph / 2), QSizeF(kPdfSheetGlyph, kPdfSheetGlyph)));
    m_title.paint(p, QPointF(badge.right() + ui::space::Gap, top + (titleRow - m_title.height()) / 2),
                  ui::color::TextPrimary);
    m_subtitle.paint(p, QPointF(pad, top + titleRow + ui::space::Px12), ui::color::TextBody);
}

// ---- dialog -------------------------------------------------------------------------

DesktopDialog *CalendarPdfDialog::build(QList<CalendarPdfScopeOption> options)
{
    // Built before the dialog because its own cancel and confirm buttons are passed on as the
    // dialog's actions.
    auto *body = new CalendarPdfDialog(std::move(options));
    DesktopDialogOptions dialog;
    dialog.icon = kCalendarPdfGlyph;
    dialog.accent = ui::color::Accent.color();
    dialog.title = QStringLiteral("Baixar em PDF");
    dialog.subtitle = QStringLiteral("O que você quer no PDF?");
    dialog.body = body;
    dialog.actions = {body->cancelButton(), body->confirmButton()};
    dialog.maxWidth = kPdfDialogMaxWidth;
    dialog.scrollable = true;
    dialog.bodyPadding = QMargins(ui::space::Px24, ui::space::Px20, ui::space::Px24, ui::space::Px24);
    return new DesktopDialog(dialog);
}

//  ┌───────────────────────────────────────────┐
//  │ [clock]  Só o que ainda vai acontecer   ✓ │  one option view per option,
//  │ [range]  Calendário completo              │  the picked one checked
//  └───────────────────────────────────────────┘
CalendarPdfDialog::CalendarPdfDialog(QList<CalendarPdfScopeOption> options, QWidget *parent)
    : PdfChoiceDialog(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("CalendarPdfDialog"));
    // The first enabled option, else the last one.
    int first = int(m_options.size()) - 1;
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].enabled) {
            first = i;
            break;
        }
    }
    setFirstPick(first);
    makeButtons(QStringLiteral("Gerar PDF"), kCalendarPdfGlyph);
    // Safe to call from this constructor: m_options is filled and the virtual calls already reach
    // this class's optionCount() and optionLook().
    rebuildOptions();
}

// Describes only the row's content; which row is picked is left to the base class.
DesktopDialogOptionConfig CalendarPdfDialog::optionLook(int index) const
{
    const CalendarPdfScopeOption &option = m_options[index];
    DesktopDialogOptionConfig config;
    config.icon = option.glyph;
    config.accent = ui::color::Accent.color();
    config.title = option.title;
    config.subtitle = option.subtitle;
    config.enabled = option.enabled;
    return config;
}

// The empty check must come first, as the pick is then -1 and must not be used as an index.
bool CalendarPdfDialog::confirmable() const
{
    return !m_options.isEmpty() && m_options[picked()].enabled;
}

} // namespace kelvra

#include "moc_calendar_pdf_sheet.cpp"
