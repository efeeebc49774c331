/*
 * Decides whether an event deserves a notice and paints it. The event and the day are reduced to a
 * few facts, which are tried against an ordered table of rules; the first match gives the text,
 * colour and glyph, or settles that there is no banner. The widget resolves this once, in its
 * constructor, and its size, visibility and painting all follow from the stored result, so a new
 * day or a changed event needs a new widget.
 */
#include "features/screens/calendar/widgets/calendar_countdown_banner.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>
#include <cmath>

namespace kelvra {

namespace {

constexpr ui::Rgba kBannerGrey{0xFF9E9E9E};
constexpr ui::Rgba kBannerRed{0xFFFF1744};
constexpr ui::Rgba kBannerOrange{0xFFFF6D00};
constexpr ui::Rgba kBannerAmber{0xFFFFC107};
constexpr ui::Rgba kBannerGreen{0xFF00C853};
constexpr ui::Rgba kBannerBlue{0xFF2979FF};

// Glyphs of the line-icon font: lock, flame, clock-3, door-open, calendar-clock. 0 stands
// for the event type's own icon.
constexpr char32_t kBannerClosed = 0xE10B;
constexpr char32_t kBannerUrgent = 0xE0D2;
constexpr char32_t kBannerSoon = 0xE250;
constexpr char32_t kBannerOpen = 0xE3D6;
constexpr char32_t kBannerOpening = 0xE304;
// Marks a row that borrows the type's icon; resolveCalendarBanner replaces it before the glyph is
// used.
constexpr char32_t kBannerTypeIcon = 0;

constexpr qreal kCalBannerRadius = ui::radius::Px10;
constexpr qreal kBannerGlyphPx = 14;
constexpr ui::TextStyle kCalBannerText{12.5, ui::FontWeight::SemiBold};
constexpr int kBannerPadH = ui::space::Px12;
constexpr int kBannerPadV = ui::space::Px10;
constexpr int kBannerGap = ui::space::Px8;
constexpr int kBannerAfter = ui::space::Px14;

// s and e are the signed days from today to the event's start and end: 0 is today, a negative
// number is past. The fields are filled by position, so their order must match the initialiser in
// resolveCalendarBanner.
struct BannerFacts {
    int s = 0;
    int e = 0;
    bool active = false;
    bool multiDay = false;
};

// For the texts whose count can be 1; the rules that start at 2 or 4 days write "dias" themselves.
QString bannerDays(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
}

// One line of the decision table. Both functions are plain pointers, which lets the table be
// constexpr but means that its lambdas cannot capture anything; all they need must come through
// BannerFacts.
struct BannerRule {
    CalendarEventType type;
    bool (*holds)(const BannerFacts &);
    QString (*text)(const BannerFacts &); // null: this row decides that there is no banner
    ui::Rgba color;
    char32_t glyph;
};

using BannerFactsRef = const BannerFacts &;
// Order matters within a type, because the first row that holds wins. A registration under way
// that ends in 2 days has e = 2: it fails e < 0 and e == 0, then matches 1 to 3 and reads
// "Inscrições encerram em 2 dias!" in orange. An active one-day result takes "Resultado publicado
// hoje!", while one of several days that starts today falls to the next row, "Resultado sai
// hoje!". The closing result row holds for whatever is left, so new result rows belong above it.
constexpr std::array<BannerRule, 14> kBannerRules{{
    {CalendarEventType::inscricao, [](BannerFactsRef f) { return f.e < 0; },
     [](BannerFactsRef) -> QString { return QStringLiteral("Inscrições encerradas"); }, kBannerGrey, kBannerClosed},
    {CalendarEventType::inscricao, [](BannerFactsRef f) { return f.active && f.e == 0; },
     [](BannerFactsRef) -> QString { return QStringLiteral("Inscrições encerram hoje!"); }, kBannerRed, kBannerUrgent},
    {CalendarEventType::inscricao, [](BannerFactsRef f) { return f.active && f.e >= 1 && f.e <= 3; },
     [](BannerFactsRef f) -> QString { return QStringLiteral("Inscrições encerram em ") + bannerDays(f.e) + QLatin1Char('!'); }, kBannerOrange,
     kBannerUrgent},
    {CalendarEventType::inscricao, [](BannerFactsRef f) { return f.active && f.e >= 4 && f.e <= 7; },
     [](BannerFactsRef f) -> QString { return QStringLiteral("Faltam %1 dias para encerrar").arg(f.e); }, kBannerAmber, kBannerSoon},
    {CalendarEventType::inscricao, [](BannerFactsRef f) { return f.active && f.e > 7; },
     [](BannerFactsRef f) -> QString { return QStringLiteral("Inscrições abertas · %1 dias restantes").arg(f.e); }, kBannerGreen, kBannerOpen},
    {CalendarEventType::inscricao, [](BannerFactsRef f) { return f.s > 0; },
     [](BannerFactsRef f) -> QString { return QStringLiteral("Inscrições abrem em ") + bannerDays(f.s); }, kBannerBlue, kBannerOpening},
    {CalendarEventType::prova, [](BannerFactsRef f) { return f.e < 0; }, nullptr, {}, 0},
    {CalendarEventType::prova, [](BannerFactsRef f) { return f.active; },
     [](BannerFactsRef f) -> QString { return f.multiDay ? QStringLiteral("Prova em andamento") : QStringLiteral("Prova hoje!"); }, kBannerRed,
     kBannerTypeIcon},
    {CalendarEventType::prova, [](BannerFactsRef f) { return f.s == 1; },
     [](BannerFactsRef) -> QString { return QStringLiteral("Prova amanhã!"); }, kBannerOrange, kBannerUrgent},
    {CalendarEventType::prova, [](BannerFactsRef f) { return f.s >= 2 && f.s <= 7; },
     [](BannerFactsRef f) -> QString { return QStringLiteral("Prova em %1 dias").arg(f.s); }, kBannerAmber, kBannerSoon},
    {CalendarEventType::resultado, [](BannerFactsRef f) { return f.active && !f.multiDay; },
     [](BannerFactsRef) -> QString { return QStringLiteral("Resultado publicado hoje!"); }, kBannerBlue, kBannerTypeIcon},
    {CalendarEventType::resultado, [](BannerFactsRef f) { return f.e >= 0 && f.s == 0; },
     [](BannerFactsRef) -> QString { return QStringLiteral("Resultado sai hoje!"); }, kBannerBlue, kBannerTypeIcon},
    {CalendarEventType::resultado, [](BannerFactsRef f) { return f.e >= 0 && f.s >= 1 && f.s <= 3; },
     [](BannerFactsRef f) -> QString { return QStringLiteral("Resultado em ") + bannerDays(f.s); }, kBannerBlue, kBannerTypeIcon},
    {CalendarEventType::resultado, [](BannerFactsRef) { return true; }, nullptr, {}, 0},
}};

} // namespace

std::optional<CalendarBannerInfo> resolveCalendarBanner(const CalendarEvent &event, QDate today)
{
    const BannerFacts facts{event.daysUntilStart(today), event.daysUntilEnd(today), event.isCurrentlyActive(today),
                            event.isMultiDay()};
    for (const BannerRule &rule : kBannerRules) {
        if (rule.type != event.type() || !rule.holds(facts))
            continue;
        // Tested before the colour and glyph are read, since a row without text carries only
        // placeholders for them.
        if (!rule.text)
            return std::nullopt;
        const char32_t glyph = rule.glyph == kBannerTypeIcon ? calendarEventTypeIcon(event.type()) : rule.glyph;
        return CalendarBannerInfo{rule.text(facts), rule.color, glyph};
    }
    // Reached when no row holds, for example for an exam 10 days away, as the exam rows look ahead
    // 7 days at most.
    return std::nullopt;
}

CalendarCountdownBanner::CalendarCountdownBanner(const CalendarEvent &event, QWidget *parent)
    : QWidget(parent), m_info(resolveCalendarBanner(event, StudyDay::today()))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without a notice the widget is hidden, so a layout leaves it out.
    setVisible(m_info.has_value());
    if (m_info) {
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(m_info->text);
    }
}

QSize CalendarCountdownBanner::sizeHint() const
{
    if (!m_info)
        return {0, 0};
    const QFontMetricsF fm(ui::font(kCalBannerText));
    // The taller of text and glyph sets the line, so a small font cannot clip the icon.
    const qreal line = std::max(fm.height(), kBannerGlyphPx);
    // The height includes the gap below the banner: an 18 px line gives a box of 18 + 2 * 10 = 38
    // and a widget of 52. paintEvent must subtract the same gap.
    return {int(std::ceil(kBannerPadH * 2 + kBannerGlyphPx + kBannerGap + fm.horizontalAdvance(m_info->text))),
            int(std::ceil(line + kBannerPadV * 2)) + kBannerAfter};
}

QSize CalendarCountdownBanner::minimumSizeHint() const
{
    // Zero width lets a narrow parent squeeze the banner, with the text elided in paintEvent; the
    // height is not given up.
    return {0, sizeHint().height()};
}

void CalendarCountdownBanner::paintEvent(QPaintEvent *)
{
    if (!m_info)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves the strip of kBannerAfter at the bottom unpainted, which makes it the gap to the next
    // widget.
    const QRectF box = QRectF(0, 0, width(), height() - kBannerAfter).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::withAlpha(m_info->color, 0.10));
    p.setPen(QPen(ui::withAlpha(m_info->color, 0.35), ui::space::Hairline));
    p.drawRoundedRect(box, kCalBannerRadius, kCalBannerRadius);
    const QRectF glyph(box.left() + kBannerPadH, box.center().y() - kBannerGlyphPx / 2, kBannerGlyphPx, kBannerGlyphPx);
    ui::IconGlyph{m_info->glyph, kBannerGlyphPx, m_info->color}.paint(p, glyph);
    // Starts after the glyph and its gap and stops one padding short of the right edge; this width
    // is also the limit for eliding.
    const QRectF text = box.adjusted(kBannerPadH + kBannerGlyphPx + kBannerGap, 0, -kBannerPadH, 0);
    p.setFont(ui::font(kCalBannerText));
    p.setPen(m_info->color);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(p.font()).elidedText(m_info->text, Qt::ElideRight, text.width()));
}

} // namespace kelvra

#include "moc_calendar_countdown_banner.cpp"
