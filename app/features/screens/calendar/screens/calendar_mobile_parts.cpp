/*
 * Provides the phone calendar's closing cards, the horizontal strip that makes them on demand, and
 * the pulsing loading placeholder. The strip holds the full event list but creates card widgets
 * only as scrolling or resizing brings them near the view. A tap goes from the card's handler to
 * the strip's Opener with a copy of that card's event. The placeholder animates only between its
 * show and hide events.
 */
#include "features/screens/calendar/screens/calendar_mobile_parts.h"

#include "features/screens/calendar/screens/calendar_mobile_screen.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <chrono>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr char32_t kClosingCardGlyph = 0xE250;
constexpr qreal kClosingCardRadius = 16;
constexpr qreal kClosingCardBorder = 0.42;
constexpr int kClosingCardPad = ui::space::Px14;
constexpr ui::TextStyle kClosingCardStatus{12, ui::FontWeight::Bold};
constexpr ui::TextStyle kClosingCardOlympiad{11, ui::FontWeight::Medium};
constexpr ui::TextStyle kClosingCardTitle{14, ui::FontWeight::SemiBold, 0, 1.3};
constexpr int kClosingTitleLines = 3;
constexpr int kBonePad = ui::space::Px16;
constexpr qreal kBoneRadius = 16;
constexpr qreal kBoneLow = 0.45;
constexpr auto kBoneHalf = 700ms;
// Height, then the gap after it.
constexpr std::array<std::pair<int, int>, 6> kBones{{{168, 14}, {76, 22}, {104, 12}, {104, 12}, {104, 12}, {104, 12}}};

} // namespace

// The day count becomes a status and a colour once, here. A living card does not follow the date;
// the strip replaces it when the count changes.
CalendarClosingCard::CalendarClosingCard(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_event(event)
{
    const int d = event.daysUntilEnd();
    m_status = calendarClosingCardStatus(d);
    m_color = calendarClosingColor(d);
    m_olympiad = event.olympiad() ? event.olympiad()->shortName : QStringLiteral("Olimpíada");
    setFixedSize(CalendarMobileScreen::kClosingCardWidth, CalendarMobileScreen::kStripHeight);
    m_title.setStyle(kClosingCardTitle);
    m_title.setText(event.title());
    m_title.setMaxLines(kClosingTitleLines);
    // Lines are broken once for the card's fixed width, 236 - 2 * 14 = 208 px, so painting needs
    // no new layout. A card of variable width would have to repeat this on resize.
    m_title.layout(width() - 2 * kClosingCardPad);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(event.title());
    setAccessibleDescription(m_status + QStringLiteral(" · ") + m_olympiad);
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
}

void CalendarClosingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = ui::color::Surface;
    if (isPressed())
        fill = fill.lighter(118);
    else if (isHovered())
        fill = fill.lighter(110);
    p.setPen(QPen(ui::withAlpha(m_color, kClosingCardBorder), ui::space::Hairline));
    p.setBrush(fill);
    // The half-pixel inset keeps the border inside the widget: the pen is centred on the path, so
    // its outer half would otherwise be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kClosingCardRadius, kClosingCardRadius);

    const qreal w = width() - 2 * kClosingCardPad;
    qreal y = kClosingCardPad;
    const QFont status = ui::font(kClosingCardStatus);
    const QFontMetricsF sm(status);
    // The 14 px icon is centred on the status line's height. The text starts 20 px in, which
    // leaves a 6 px gap, and its width shrinks by the same 20.
    ui::IconGlyph{kClosingCardGlyph, 14, m_color}.paint(p, QRectF(kClosingCardPad, y + (sm.height() - 14) / 2, 14, 14));
    p.setFont(status);
    p.setPen(m_color);
    p.drawText(QRectF(kClosingCardPad + 20, y, w - 20, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_status);
    y += sm.height() + ui::space::Px8;
    const QFont olympiad = ui::font(kClosingCardOlympiad);
    const QFontMetricsF om(olympiad);
    p.setFont(olympiad);
    p.setPen(QColor(ui::color::TextMuted));
    p.drawText(QRectF(kClosingCardPad, y, w, om.height()), Qt::AlignLeft | Qt::AlignVCenter,
               om.elidedText(m_olympiad, Qt::ElideRight, w));
    y += om.height() + ui::space::Px4;
    m_title.paint(p, QPointF(kClosingCardPad, y), QColor(ui::color::TextPrimary));
}

CalendarClosingStrip::CalendarClosingStrip(Opener open, QWidget *parent) : ui::HorizontalScrollRow(parent), m_open(std::move(open))
{
    setFixedHeight(CalendarMobileScreen::kStripHeight);
    setAccessibleName(QStringLiteral("Fecha essa semana"));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
}

void CalendarClosingStrip::setEvents(const QList<CalendarEvent> &events)
{
    QStringList ids;
    // The key holds the days left as well as the id, so an unchanged list still gets new cards
    // when the date moves on: "x@3" becomes "x@2".
    for (const CalendarEvent &e : events)
        ids << e.id() + QLatin1Char('@') + QString::number(e.daysUntilEnd());
    // Equal keys keep the cards already made. With none made yet, the list goes through again, as
    // an empty one does each time.
    if (ids == m_ids && m_made > 0)
        return;
    m_ids = ids;
    m_events = events;
    clearItems();
    // m_made is both the number of cards made and the index of the next event, so it restarts with
    // the cards; otherwise the first events of the new list would get none.
    m_made = 0;
    fill();
}

QList<CalendarClosingCard *> CalendarClosingStrip::cards() const
{
    // Returns only cards already made, so the result can be shorter than eventCount().
    return findChildren<CalendarClosingCard *>();
}

void CalendarClosingStrip::buildUpTo(int index)
{
    // Cards are appended strictly in order: index 5 with three made adds 3, 4 and 5. An index past
    // the end stops at the last event, and one already made adds nothing.
    while (m_made <= index && m_made < m_events.size()) {
        const CalendarEvent event = m_events[m_made];
        Opener open = m_open;
        addItem(new CalendarClosingCard(event, [open, event] {
                    if (open)
                        open(event);
                }),
                CalendarMobileScreen::kClosingCardGap);
        ++m_made;
    }
}

void CalendarClosingStrip::fill()
{
    // Cards up to one beyond the right edge of what is in view.
    const int step = CalendarMobileScreen::kClosingCardWidth + CalendarMobileScreen::kClosingCardGap;
    // The width counts as at least one step, so a strip not yet laid out still gets cards: at
    // width 0 and scroll 0, reach / step is 1 and indexes 0 to 2 are built. At two and a half
    // steps wide it is 2, which builds 0 to 3.
    const int reach = horizontalScrollBar()->value() + std::max(width(), step);
    buildUpTo(reach / step + 1);
}

void CalendarClosingStrip::resizeEvent(QResizeEvent *event)
{
    ui::HorizontalScrollRow::resizeEvent(event);
    // A wider strip uncovers more cards without moving the scroll bar, so valueChanged alone would
    // leave the new space empty.
    fill();
}

CalendarMobileSkeleton::CalendarMobileSkeleton(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Carregando"));
    ui::setAccessibleRole(this, QAccessible::Animation);
}

qreal CalendarMobileSkeleton::opacity() const
{
    // One loop over 0 … 2 is there and back.
    const qreal v = m_pulse.value();
    const qreal t = v <= 1 ? v : 2 - v;
    // Value 0 gives 1, value 1 gives 0.45, and both 0.5 and 1.5 give 0.725. Value 2 equals value
    // 0, so the loop restarts without a jump.
    return 1 - (1 - kBoneLow) * t;
}

QList<int> CalendarMobileSkeleton::boneHeights() const
{
    QList<int> out;
    for (const auto &[h, gap] : kBones)
        out << h;
    return out;
}

void CalendarMobileSkeleton::showEvent(QShowEvent *)
{
    // A repeated show event leaves a running pulse alone instead of restarting it at full opacity.
    // Each direction takes 700 ms, the whole loop 1400 ms.
    if (!m_pulse.animating())
        m_pulse.start([this] { update(); }, 0, 2, kBoneHalf * 2, {.easing = QEasingCurve::Linear, .loop = true});
}

void CalendarMobileSkeleton::hideEvent(QHideEvent *)
{
    // The loop has no end of its own; left running, it would go on requesting repaints for a
    // hidden widget.
    m_pulse.stop();
}

void CalendarMobileSkeleton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(ui::color::Surface));
    p.setOpacity(opacity());
    qreal y = kBonePad;
    for (const auto &[h, gap] : kBones) {
        // Each block starts below the previous one and its own gap: the first at y = 16, the
        // second at 16 + 168 + 14 = 198.
        p.drawRoundedRect(QRectF(kBonePad, y, width() - 2 * kBonePad, h), kBoneRadius, kBoneRadius);
        y += h + gap;
    }
}

} // namespace kelvra

#include "moc_calendar_mobile_parts.cpp"
