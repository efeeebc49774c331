/*
 * Builds one tappable event row and paints its background. The constructor turns the event into
 * child widgets that draw themselves; the card itself paints just the shadow, fill and border
 * behind them. Those three come from a Look: lookFor() gives the resting look for the flags,
 * shown() mixes m_from with that target by the running progress, and restyle() restarts the
 * progress from 0. So m_from has to hold the starting look before restyle() runs. Taps on the card
 * go through onPressed, while the bell carries its own callback and state.
 */
#include "features/screens/calendar/widgets/calendar_event_card.h"

#include "features/screens/calendar/models/calendar_date_texts.h"
#include "features/screens/calendar/widgets/calendar_bell_button.h"
#include "features/screens/calendar/widgets/calendar_event_badge.h"
#include "features/screens/calendar/widgets/calendar_urgency.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_block_view.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {

constexpr auto kCardLookDuration = std::chrono::milliseconds(170);
constexpr qreal kCalCardRadius = ui::radius::Px16;
constexpr int kCardPadding = ui::space::Px14;
constexpr int kCardTile = 46;
constexpr qreal kCardTileIconPx = 22;
constexpr qreal kCardTileRadius = ui::radius::Card;
constexpr ui::TextStyle kCardTitle{15, ui::FontWeight::Bold, 0, 1.3};
constexpr ui::TextStyle kCardMiniPillText{10.5, ui::FontWeight::Bold};
constexpr ui::TextStyle kCardMetaPillText{11.5, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kCardUrgencyText{11.5, ui::FontWeight::SemiBold};
constexpr qreal kCardMetaGlyphPx = 12;
constexpr qreal kCardChevronPx = 16;
constexpr ui::Rgba kCardStageGold = ui::color::Gold;
constexpr ui::Rgba kCardLiveGreen = ui::color::Success;
constexpr ui::Rgba kCardSelectedEnd{0xFF2A1834};
constexpr ui::Rgba kCardMetaFill = ui::color::PageBackground.withAlpha(0.36);
constexpr ui::Rgba kCardMetaBorder = ui::color::Hairline.withAlpha(0.9);
// The outer band the card's own shadow is drawn in.
constexpr QMargins kCardShadowBand{4, 2, 4, 10};
// school, calendar, map, chevron-right
constexpr char32_t kCardOlympiadGlyph = 0xE3E3;
constexpr char32_t kCardDateGlyph = 0xE063;
constexpr char32_t kCalCardNationalGlyph = 0xE110;
constexpr char32_t kCardChevronGlyph = 0xE06F;

// The type icon on a tint of the type colour.
class CalendarCardTile : public QWidget {
public:
    CalendarCardTile(const QColor &color, char32_t icon, QWidget *parent) : QWidget(parent), m_color(color), m_icon(icon)
    {
        setFixedSize(kCardTile, kCardTile);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The border is stroked half inside and half outside its path, so the box moves in by half
        // a pixel to keep the outer half within the widget and a thin line sharp.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(ui::withAlpha(m_color, 0.14));
        p.setPen(QPen(ui::withAlpha(m_color, 0.2), ui::space::Hairline));
        p.drawRoundedRect(box, kCardTileRadius, kCardTileRadius);
        ui::IconGlyph{m_icon, kCardTileIconPx, m_color}.paint(p, box);
    }

private:
    QColor m_color;
    char32_t m_icon;
};

// The urgency strip: an 8 px dot and the line's text in its colour on a 10 % tint.
class CalendarCardUrgency : public QWidget {
public:
    CalendarCardUrgency(CalendarUrgencyInfo info, QWidget *parent) : QWidget(parent), m_info(std::move(info))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        // Reads m_info because the info parameter has already been moved from at this point.
        setAccessibleName(m_info.text);
    }
    // Adds up the parts in the order paintEvent places them: padding, dot, gap, text, padding.
    // Rounding up keeps a fraction of a pixel from cutting the last letter.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(urgencyFont());
        return {int(std::ceil(kPadH * 2 + kDot + kGap + fm.horizontalAdvance(m_info.text))),
                int(std::ceil(fm.height() + kPadV * 2))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_info.color, 0.1));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px8, ui::radius::Px8);
        p.setBrush(m_info.color);
        // Centred vertically: in a strip 24 px high the 8 px dot starts at (24 - 8) / 2 = 8.
        p.drawEllipse(QRectF(kPadH, (height() - kDot) / 2.0, kDot, kDot));
        p.setFont(urgencyFont());
        p.setPen(m_info.color);
        p.drawText(QRectF(kPadH + kDot + kGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_info.text);
    }

private:
    // Both sizeHint and paintEvent take the font from here, so a strong line is measured in the
    // same bold it is drawn in. Using different fonts would clip the text or leave a gap.
    [[nodiscard]] QFont urgencyFont() const
    {
        ui::TextStyle style = kCardUrgencyText;
        if (m_info.strong)
            style.weight = ui::FontWeight::Bold;
        return ui::font(style);
    }
    static constexpr qreal kDot = 8;
    static constexpr qreal kGap = ui::space::Px6;
    static constexpr qreal kPadH = ui::space::Px8;
    static constexpr qreal kPadV = ui::space::Px4;
    CalendarUrgencyInfo m_info;
};

// A pill with text alone: the icon and its size are passed as 0. The parent owns the new pill.
CelebrationPill *calendarMiniPill(const QString &text, const QColor &color, QWidget *parent)
{
    return new CelebrationPill(text, calendarPillStyle(color, 0.12, 0.2, kCardMiniPillText, 0, 0, QMargins(6, 2, 6, 2)),
                               parent);
}

CelebrationPill *calendarMetaPill(char32_t glyph, const QString &text, QWidget *parent)
{
    // Both opacities are 0 because the fill and border set below replace them. These pills sit on
    // a page-coloured fill, not on a tint of their text colour as calendarPillStyle would give.
    CelebrationPillStyle style = calendarPillStyle(ui::color::TextBody, 0, 0, kCardMetaPillText, glyph, kCardMetaGlyphPx,
                                                   QMargins(8, 3, 8, 3));
    style.fill = QBrush(QColor(kCardMetaFill));
    style.border = kCardMetaBorder;
    return new CelebrationPill(text, style, parent);
}

} // namespace

// Stands outside the unnamed namespace because the header forward-declares it for the m_bell
// pointer. That way the header needs no include of the bell button.
class CalendarCardBell : public CalendarBellButton {
public:
    using CalendarBellButton::CalendarBellButton;
};

// Creates the children once from the event; afterwards only the selection, the reminder state and
// the hover look change. The two setter-like calls at the end come last because they need the
// chevron and the event to be in place.
CalendarEventCard::CalendarEventCard(const CalendarEvent &event, std::function<void()> onTap, bool selected,
                                     bool reminderOn, std::function<void()> onToggleReminder, QWidget *parent)
    : ui::Pressable(parent), m_event(event), m_onTap(std::move(onTap)), m_selected(selected), m_reminderOn(reminderOn),
      m_typeColor(calendarEventTypeColor(event.type()))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    ui::setAccessibleRole(this, QAccessible::Button);
    // An empty std::function throws when called, so a card built without a tap handler checks
    // first and ignores the press.
    onPressed = [this] {
        if (m_onTap)
            m_onTap();
    };

    auto *column = new QVBoxLayout(this);
    // The padding is added to the shadow band, because the visible card is smaller than the
    // widget. The content thus starts 4 px further in at the sides, 2 px at the top and 10 px at
    // the bottom than the padding alone says. paintEvent removes the same band.
    column->setContentsMargins(kCardShadowBand + QMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding));
    column->setSpacing(ui::space::Px10);

    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::Gap);
    top->addWidget(new CalendarCardTile(m_typeColor, calendarEventTypeIcon(event.type()), this), 0, Qt::AlignTop);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(ui::space::Px6);
    auto *pills = new QWidget(this);
    auto *pillFlow = new ui::FlowLayout(ui::space::Px6, pills);
    pillFlow->setContentsMargins(0, 0, 0, 0);
    pillFlow->addWidget(new CalendarEventBadge(event.type(), BadgeSize::small, pills));
    // The stage is optional, and 0 or less counts as none. A stage of 2 gives the pill "2a fase".
    if (event.stage() && *event.stage() > 0)
        pillFlow->addWidget(calendarMiniPill(QString::number(*event.stage()) + QStringLiteral("a fase"), kCardStageGold, pills));
    if (event.isCurrentlyActive())
        pillFlow->addWidget(calendarMiniPill(QStringLiteral("Acontecendo"), kCardLiveGreen, pills));
    middle->addWidget(pills);
    middle->addWidget(new ui::TextBlockView(event.title(), kCardTitle, ui::color::TextPrimary, 2, this));
    // The middle column has the one stretch factor in this row, so it takes the spare width and
    // pushes the bell and chevron to the right edge.
    top->addLayout(middle, 1);

    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(ui::space::Px8);
    // The toggle callback is moved into the bell and the card keeps no copy, so the tap handler
    // and the toggle stay separate.
    m_bell = new CalendarCardBell(CalendarBellStyle{}, reminderOn, m_typeColor, std::move(onToggleReminder), this);
    trailing->addWidget(m_bell, 0, Qt::AlignRight);
    auto *chevron = new ui::IconGlyphView(ui::IconGlyph{kCardChevronGlyph, kCardChevronPx, ui::color::TextMuted}, this);
    chevron->setFixedSize(int(kCardChevronPx), int(kCardChevronPx));
    m_chevron = chevron;
    trailing->addWidget(chevron, 0, Qt::AlignRight);
    trailing->addStretch(1);
    top->addLayout(trailing);
    column->addLayout(top);

    auto *meta = new QWidget(this);
    auto *metaFlow = new ui::FlowLayout(ui::space::Px8, meta);
    metaFlow->setContentsMargins(0, 0, 0, 0);
    // An event without an olympiad, or with one whose short name is empty, still gets this pill,
    // with the general word as its text.
    const QString olympiad = event.olympiad() && !event.olympiad()->shortName.isEmpty() ? event.olympiad()->shortName
                                                                                         : QStringLiteral("Olimpíada");
    metaFlow->addWidget(calendarMetaPill(kCardOlympiadGlyph, olympiad, meta));
    metaFlow->addWidget(calendarMetaPill(kCardDateGlyph, calendarShortDateRange(event.startDay(), event.endDay()), meta));
    if (event.isNational())
        metaFlow->addWidget(calendarMetaPill(kCalCardNationalGlyph, QStringLiteral("Nacional"), meta));
    column->addWidget(meta);

    if (auto urgency = resolveCalendarUrgency(event, StudyDay::today()))
        column->addWidget(new CalendarCardUrgency(std::move(*urgency), this), 0, Qt::AlignLeft);

    // The start look equals the target and m_progress begins at 1, so the first paint shows the
    // resting look without easing in.
    m_from = lookFor(m_typeColor, m_selected, isHovered());
    // m_selected already holds this value, so the call only sets the chevron colour and the
    // accessible state and returns before any animation.
    setSelected(selected);
    updateAccessibleText();
}

// Defined here, where CalendarCardBell is a complete type; the header only declares its name.
CalendarEventCard::~CalendarEventCard() = default;

// Null once the bell has been destroyed, since m_bell is a QPointer. Turning it into a QWidget
// pointer needs the full class, which is why the body is not in the header.
QWidget *CalendarEventCard::bell() const
{
    return m_bell;
}

// The values follow the field order of Look: two fill colours, border, border width, shadow
// opacity, shadow blur. The hovered look has the resting border width and shadow and differs in
// colours alone, while the selected one also has a heavier border and a stronger shadow.
CalendarEventCard::Look CalendarEventCard::lookFor(const QColor &typeColor, bool selected, bool hovered)
{
    if (selected)
        return {ui::withAlpha(typeColor, 0.16), kCardSelectedEnd, ui::withAlpha(typeColor, 0.5), 1.4, 0.2, 18};
    if (hovered)
        return {ui::withAlpha(ui::color::TextPrimary, 0.06), ui::color::Hairline,
                ui::withAlpha(ui::color::TextPrimary, 0.16), 1, 0.1, 12};
    return {ui::withAlpha(ui::color::Hairline, 0.9), ui::color::Surface, ui::withAlpha(ui::color::Outline, 0.68), 1, 0.1, 12};
}

// Linear mix of m_from and the target for the current flags. Halfway from resting to selected, t =
// 0.5 gives a border of 1 + 0.4 * 0.5 = 1.2, a shadow opacity of 0.15 and a blur of 15. At t = 1
// the result is the target itself.
CalendarEventCard::Look CalendarEventCard::shown() const
{
    const Look to = lookFor(m_typeColor, m_selected, isHovered());
    const double t = m_progress.value();
    const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return {ui::blend(m_from.fillFrom, to.fillFrom, t), ui::blend(m_from.fillTo, to.fillTo, t),
            ui::blend(m_from.border, to.border, t),     mix(m_from.borderWidth, to.borderWidth),
            mix(m_from.shadowAlpha, to.shadowAlpha),   mix(m_from.shadowBlur, to.shadowBlur)};
}

void CalendarEventCard::restyle()
{
    m_progress.start([this] { update(); }, 0, 1, kCardLookDuration, {.easing = QEasingCurve::OutCubic});
}

void CalendarEventCard::setSelected(bool selected)
{
    // Done before the early return so that the constructor's call takes effect too. The cast holds
    // because m_chevron is only ever assigned an IconGlyphView. The chevron changes colour at once
    // and is not part of the eased look.
    if (m_chevron)
        static_cast<ui::IconGlyphView *>(m_chevron.data())
            ->setColor(selected ? ui::withAlpha(m_typeColor, 0.9) : QColor(ui::color::TextMuted));
    ui::setAccessibleSelected(this, selected);
    if (selected == m_selected)
        return;
    // The look on screen must be taken before m_selected changes, because shown() mixes towards
    // the look of the current flag. This order lets a change in the middle of an animation
    // continue from the colours now visible.
    m_from = shown();
    m_selected = selected;
    restyle();
}

// Keeps the card's flag and the bell in step, so isReminderOn() and the drawn bell agree after a
// change from outside.
void CalendarEventCard::setReminderOn(bool on)
{
    m_reminderOn = on;
    if (m_bell)
        m_bell->setOn(on);
}

// The title alone is the name; the description joins type, title, dates and, if there is one, the
// urgency text. The parts have to be repeated here because the card is announced as a single
// button.
void CalendarEventCard::updateAccessibleText()
{
    QStringList parts{calendarEventTypeLabel(m_event.type()), m_event.title(),
                      calendarShortDateRange(m_event.startDay(), m_event.endDay())};
    if (auto urgency = resolveCalendarUrgency(m_event, StudyDay::today()))
        parts << urgency->text;
    setAccessibleName(m_event.title());
    setAccessibleDescription(parts.join(QStringLiteral(" · ")));
}

void CalendarEventCard::hoveredChanged()
{
    m_from = shown();
    restyle();
}

void CalendarEventCard::paintEvent(QPaintEvent *)
{
    // Taken once per paint, so shadow, fill and border all belong to the same moment of the
    // animation.
    const Look look = shown();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The band taken off here leaves room for the shadow inside the widget, as painting outside
    // its rectangle would be clipped.
    const QRectF box = QRectF(rect().marginsRemoved(kCardShadowBand)).adjusted(0.5, 0.5, -0.5, -0.5);
    ui::paintShadow(p, box, kCalCardRadius, ui::ShadowSpec{ui::color::Shadow.withAlpha(look.shadowAlpha), 0, 4, look.shadowBlur / 2});
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, look.fillFrom);
    fill.setColorAt(1, look.fillTo);
    p.setBrush(fill);
    p.setPen(QPen(look.border, look.borderWidth));
    p.drawRoundedRect(box, kCalCardRadius, kCalCardRadius);
}

} // namespace kelvra

#include "moc_calendar_event_card.cpp"
