#include "features/screens/calendar/widgets/calendar_pdf_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kUpcomingGlyph = 0xE304;  // calendar-clock
constexpr char32_t kWholeGlyph = 0xE2BD;     // calendar-range
constexpr char32_t kPdfTileChevronGlyph = 0xE06F;
constexpr QSize kPdfSheetHandle{36, 4};
constexpr qreal kPdfSheetGlyph = 20;
constexpr qreal kPdfSheetGlyphBox = 40;
constexpr qreal kPdfTileGlyph = 18;
constexpr qreal kPdfTileChevron = 14;
constexpr qreal kPdfDisabledOpacity = 0.45;
constexpr qreal kPdfBadgeAlpha = 0.12;
constexpr int kPdfTileGap = ui::space::Px10;
constexpr int kPdfDialogMaxWidth = 520;
constexpr ui::TextStyle kPdfSheetTitle{17, ui::FontWeight::Bold};
constexpr ui::TextStyle kPdfSheetSubtitle{13, ui::FontWeight::Regular};
constexpr ui::TextStyle kPdfTileTitle{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kPdfTileSubtitle{11, ui::FontWeight::Regular};
constexpr qreal kPdfSheetRadius = 20;

std::optional<CalendarPdfScope> scopeFrom(const QVariant &result)
{
    bool ok = false;
    const int value = result.toInt(&ok);
    if (!result.isValid() || !ok)
        return std::nullopt;
    return value == int(CalendarPdfScope::upcoming) ? CalendarPdfScope::upcoming : CalendarPdfScope::all;
}

void closeRoute(QWidget *from, const QVariant &result)
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(from))
        route->close(result);
}
} // namespace

QString calendarPdfCount(int n, const QString &tail)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" evento, ") : QStringLiteral(" eventos, ")) + tail;
}

QList<CalendarPdfScopeOption> calendarPdfScopeOptions(int allCount, int upcomingCount)
{
    return {{CalendarPdfScope::upcoming, kUpcomingGlyph, QStringLiteral("Só o que ainda vai acontecer"),
             calendarPdfCount(upcomingCount, QStringLiteral("incluindo o que está rolando agora")), upcomingCount > 0},
            {CalendarPdfScope::all, kWholeGlyph, QStringLiteral("Calendário completo"),
             calendarPdfCount(allCount, QStringLiteral("o que já passou sai em cinza")), allCount > 0}};
}

QCoro::Task<std::optional<CalendarPdfScope>> showCalendarPdfSheet(QWidget *context, int allCount, int upcomingCount)
{
    if (!context)
        co_return std::nullopt;
    const QList<CalendarPdfScopeOption> options = calendarPdfScopeOptions(allCount, upcomingCount);
    if (DesktopDialog::applies(context)) {
        std::function<QWidget *()> builder = [options]() -> QWidget * { return CalendarPdfDialog::build(options); };
        const QVariant chosen = co_await DesktopDialog::show(context, std::move(builder), true);
        co_return scopeFrom(chosen);
    }
    ui::SheetOptions sheet;
    sheet.dismissible = true;
    sheet.draggable = true;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new CalendarPdfSheet(options), sheet);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant chosen = co_await std::move(result);
    co_return scopeFrom(chosen);
}

// ---- tile ---------------------------------------------------------------------------

CalendarPdfScopeTile::CalendarPdfScopeTile(CalendarPdfScopeOption option, QWidget *parent)
    : ui::Pressable(parent), m_option(std::move(option))
{
    m_title.setText(m_option.title);
    m_title.setStyle(kPdfTileTitle);
    m_subtitle.setText(m_option.subtitle);
    m_subtitle.setStyle(kPdfTileSubtitle);
    setEnabled(m_option.enabled);
    if (m_option.enabled) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setAccessibleName(m_option.title);
    setAccessibleDescription(m_option.subtitle);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal CalendarPdfScopeTile::textWidth(int width) const
{
    return std::max<qreal>(1, width - 2 * ui::space::PaddingCard - kPdfTileGlyph - kPdfTileChevron - 2 * ui::space::Gap);
}

int CalendarPdfScopeTile::heightForWidth(int width) const
{
    const qreal w = textWidth(width);
    const qreal text = m_title.layout(w) + ui::space::Px2 + m_subtitle.layout(w);
    return int(std::ceil(std::max(text, kPdfTileGlyph) + 2 * ui::space::PaddingCard));
}

QSize CalendarPdfScopeTile::sizeHint() const
{
    const int w = ui::space::Px48 * 7;
    return {w, heightForWidth(w)};
}

//  ┌──────────────────────────────────────┐
//  │ [glyph]  Title                     › │
//  │          n eventos, …                │
//  └──────────────────────────────────────┘
void CalendarPdfScopeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_option.enabled)
        p.setOpacity(kPdfDisabledOpacity);
    const QRectF r(rect());
    QPainterPath box;
    box.addRoundedRect(r, ui::radius::Card, ui::radius::Card);
    p.fillPath(box, isPressed() ? ui::blend(ui::color::Hairline, ui::color::Accent, 0.12) : QColor(ui::color::Hairline));
    const qreal pad = ui::space::PaddingCard;
    const qreal w = textWidth(width());
    const qreal textHeight = m_title.layout(w) + ui::space::Px2 + m_subtitle.layout(w);
    ui::IconGlyph{m_option.glyph, kPdfTileGlyph, ui::color::Accent}.paint(
        p, QRectF(pad, (r.height() - kPdfTileGlyph) / 2, kPdfTileGlyph, kPdfTileGlyph));
    const qreal x = pad + kPdfTileGlyph + ui::space::Gap;
    const qreal top = (r.height() - textHeight) / 2;
    m_title.paint(p, QPointF(x, top), ui::color::TextPrimary);
    m_subtitle.paint(p, QPointF(x, top + m_title.height() + ui::space::Px2), ui::color::TextBody);
    ui::IconGlyph{kPdfTileChevronGlyph, kPdfTileChevron, ui::color::TextBody}.paint(
        p, QRectF(r.width() - pad - kPdfTileChevron, (r.height() - kPdfTileChevron) / 2, kPdfTileChevron, kPdfTileChevron));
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
        tile->onPressed = [this, scope] { closeRoute(this, scope); };
        m_tiles.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Baixar em PDF"));
}

qreal CalendarPdfSheet::headerHeight(qreal width) const
{
    const qreal inner = std::max<qreal>(1, width - 2 * ui::space::PaddingPanel);
    const qreal title = std::max<qreal>(kPdfSheetGlyphBox, m_title.layout(inner - kPdfSheetGlyphBox - ui::space::Gap));
    return ui::space::Px12 + kPdfSheetHandle.height() + ui::space::GapLarge + title + ui::space::Px12 +
           m_subtitle.layout(inner) + ui::space::GapLarge;
}

int CalendarPdfSheet::heightForWidth(int width) const
{
    const int inner = width - 2 * ui::space::PaddingPanel;
    qreal h = headerHeight(width);
    for (const CalendarPdfScopeTile *tile : m_tiles)
        h += tile->heightForWidth(inner) + kPdfTileGap;
    // The system's bottom inset is the window edge on the desktop: the padding keeps clear.
    return int(std::ceil(h - kPdfTileGap + ui::space::PaddingPanel));
}

QSize CalendarPdfSheet::sizeHint() const
{
    const int w = window() ? window()->width() : ui::space::Px48 * 8;
    return {w, heightForWidth(w)};
}

void CalendarPdfSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int pad = ui::space::PaddingPanel;
    const int inner = width() - 2 * pad;
    qreal y = headerHeight(width());
    for (CalendarPdfScopeTile *tile : std::as_const(m_tiles)) {
        const int h = tile->heightForWidth(inner);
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
    shape.addRoundedRect(r.adjusted(0, 0, 0, kPdfSheetRadius), kPdfSheetRadius, kPdfSheetRadius);
    p.fillPath(shape, QColor(ui::color::Surface));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Hairline));
    p.drawRoundedRect(QRectF((width() - kPdfSheetHandle.width()) / 2.0, ui::space::Px12, kPdfSheetHandle.width(),
                             kPdfSheetHandle.height()),
                      ui::radius::Handle, ui::radius::Handle);

    const qreal pad = ui::space::PaddingPanel;
    const qreal top = ui::space::Px12 + kPdfSheetHandle.height() + ui::space::GapLarge;
    const qreal titleRow = std::max<qreal>(kPdfSheetGlyphBox, m_title.height());
    const QRectF badge(pad, top + (titleRow - kPdfSheetGlyphBox) / 2, kPdfSheetGlyphBox, kPdfSheetGlyphBox);
    p.setBrush(ui::color::Accent.withAlpha(kPdfBadgeAlpha).color());
    p.drawRoundedRect(badge, ui::radius::Card, ui::radius::Card);
    ui::IconGlyph{kCalendarPdfGlyph, kPdfSheetGlyph, ui::color::Accent}.paint(
        p, QRectF(badge.center() - QPointF(kPdfSheetGlyph / 2, kPdfSheetGlyph / 2), QSizeF(kPdfSheetGlyph, kPdfSheetGlyph)));
    m_title.paint(p, QPointF(badge.right() + ui::space::Gap, top + (titleRow - m_title.height()) / 2),
                  ui::color::TextPrimary);
    m_subtitle.paint(p, QPointF(pad, top + titleRow + ui::space::Px12), ui::color::TextBody);
}

// ---- dialog -------------------------------------------------------------------------

DesktopDialog *CalendarPdfDialog::build(QList<CalendarPdfScopeOption> options)
{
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
//  │ [clock]  Só o que ainda vai acontecer   ✓ │  one DesktopDialogOption per option,
//  │ [range]  Calendário completo              │  the picked one checked
//  └───────────────────────────────────────────┘
CalendarPdfDialog::CalendarPdfDialog(QList<CalendarPdfScopeOption> options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("CalendarPdfDialog"));
    // The first enabled option, else the last one.
    m_picked = int(m_options.size()) - 1;
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].enabled) {
            m_picked = i;
            break;
        }
    }
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::Px8);
    // In the dialog the buttons live in the footer, which then owns them.
    m_cancel = new PdfCountButton(PdfCountButton::Look::Text, QStringLiteral("Cancelar"));
    m_confirm = new PdfCountButton(PdfCountButton::Look::Filled, QStringLiteral("Gerar PDF"), kCalendarPdfGlyph);
    m_cancel->onPressed = [this] { cancel(); };
    m_confirm->onPressed = [this] { confirm(); };
    rebuildOptions();
}

void CalendarPdfDialog::rebuildOptions()
{
    for (DesktopDialogOption *view : std::as_const(m_views)) {
        view->hide();
        view->deleteLater();
    }
    m_views.clear();
    for (int i = 0; i < m_options.size(); ++i) {
        const CalendarPdfScopeOption &option = m_options[i];
        DesktopDialogOptionConfig config;
        config.icon = option.glyph;
        config.accent = ui::color::Accent.color();
        config.title = option.title;
        config.subtitle = option.subtitle;
        config.selected = i == m_picked;
        config.enabled = option.enabled;
        config.onTap = [this, i] { pick(i); };
        auto *view = new DesktopDialogOption(config, this);
        m_column->addWidget(view);
        m_views.append(view);
    }
    if (m_confirm)
        m_confirm->setEnabled(!m_options.isEmpty() && m_options[m_picked].enabled);
}

void CalendarPdfDialog::pick(int index)
{
    if (index < 0 || index >= m_options.size() || index == m_picked)
        return;
    m_picked = index;
    rebuildOptions();
}

void CalendarPdfDialog::confirm()
{
    if (m_options.isEmpty() || !m_options[m_picked].enabled)
        return;
    DesktopDialog::close(this, int(m_options[m_picked].scope));
}

void CalendarPdfDialog::cancel()
{
    DesktopDialog::close(this);
}

} // namespace kelvra

#include "moc_calendar_pdf_sheet.cpp"
