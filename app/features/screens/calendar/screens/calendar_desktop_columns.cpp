/*
 * Builds the three columns of the desktop calendar: a rail of filters with counts, an agenda list
 * under a countdown and a summary, and a detail area that shows either the opened event or an idle
 * page. Each column's refresh() reads the controller again, compares a signature, row list or key
 * with what it showed last, and replaces widgets only on a difference. Taps travel the other way:
 * they are queued to the event loop, call the controller through a QPointer, and show up at the
 * next refresh(). The agenda's item and source also carry a phone look, chosen by a flag.
 */
#include "features/screens/calendar/screens/calendar_desktop_columns.h"

#include "core/models/calendar_event_type.h"
#include "features/screens/calendar/screens/calendar_screen_parts.h"
#include "features/screens/calendar/widgets/calendar_event_card.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "features/screens/calendar/widgets/event_detail_content.h"
#include "features/screens/calendar/widgets/event_detail_panel.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/fading_picture.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/motion.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <cmath>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr int kRailRowHeight = 38;
constexpr qreal kRailRowIconPx = 14;
constexpr qreal kRailRowSelectedFill = 0.14;
constexpr qreal kRailRowSelectedBorder = 0.40;
constexpr qreal kRailRowHoverFill = 0.05;
constexpr auto kRailRowEase = 150ms;
constexpr ui::TextStyle kRailRowText{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kRailRowTextSelected{13, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kRailRowCount{12, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kRailHeader{15, ui::FontWeight::Bold};
constexpr ui::TextStyle kRailLabelText{11, ui::FontWeight::SemiBold, 1.2};
constexpr ui::TextStyle kMonthLabelText{11, ui::FontWeight::SemiBold, 1.4};
constexpr ui::TextStyle kMonthDividerText{20, ui::FontWeight::Bold};
constexpr ui::TextStyle kMonthDividerYear{20, ui::FontWeight::Medium};
constexpr ui::TextStyle kAgendaSummaryText{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kIdleTitle{16, ui::FontWeight::Bold};
constexpr ui::TextStyle kIdleText{13, ui::FontWeight::Regular, 0, 1.4};
constexpr ui::TextStyle kIdleCount{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kClosingTitle{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kClosingStatus{12, ui::FontWeight::Medium};
constexpr char32_t kIdleGlyph = 0xE120;
constexpr char32_t kIdleClosingGlyph = 0xE0D2;
constexpr int kIdleShown = 4;
constexpr auto kIdleRowFade = 240ms;
constexpr auto kDetailFade = 220ms;
constexpr int kClosingBarW = 4;
constexpr int kClosingBarH = 34;
constexpr int kClosingRowHeight = 52;
// Height guesses handed to the virtual list through estimatedRowHeight(): 132 for a plain row, 132
// + 34 = 166 for a row that also carries a month mark.
constexpr int kAgendaCardEstimate = 132;
constexpr int kAgendaLabelEstimate = 34;
constexpr int kPhoneEntrances = 8;
constexpr auto kPhoneEntranceStep = 40ms;
constexpr auto kPhoneEntranceFade = 260ms;
constexpr auto kPhoneEntranceSlide = 300ms;

QColor deskRailMuted()
{
    return ui::color::TextMuted;
}

// "TIPO DE EVENTO": a rail section title.
ui::TextBlockView *deskRailLabel(const QString &title, QWidget *parent)
{
    auto *label = new ui::TextBlockView(title.toUpper(), kRailLabelText, deskRailMuted(), 1, parent);
    // CalendarFilterRail::sectionTitles() finds the section titles by this object name, so the two
    // strings must stay equal. The text it returns is already in upper case, because toUpper() ran
    // before the label was made.
    label->setObjectName(QStringLiteral("calendarRailLabel"));
    return label;
}

// The month mark of an agenda item: the desktop's small letter-spaced label with the
// year, or the phone's large divider with the year only for other years; a rule fills
// the rest of the line.
class CalendarMonthMark : public QWidget {
public:
    // The phone flag settles the fixed height here and the fonts, inset and rule offset in
    // paintEvent(). An empty year means the month stands alone, both on screen and in the
    // accessible name.
    CalendarMonthMark(QString month, QString year, bool phone, QWidget *parent)
        : QWidget(parent), m_month(std::move(month)), m_year(std::move(year)), m_phone(phone)
    {
        setFixedHeight(m_phone ? 44 : 30);
        ui::setAccessibleRole(this, QAccessible::Heading);
        setAccessibleName(text());
    }
    [[nodiscard]] QString text() const { return m_year.isEmpty() ? m_month : m_month + QLatin1Char(' ') + m_year; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The baseline is measured from the bottom edge, so the taller phone mark gains its extra
        // room above the text and not below it.
        const int base = height() - ui::space::Px10;
        // x is a running pen position: each piece of text is drawn at x and then moves it on by
        // its own width, so the rule can start right after the last piece.
        qreal x = m_phone ? 0 : ui::space::Px4;
        if (m_phone) {
            const QFont f = ui::font(kMonthDividerText);
            p.setFont(f);
            p.setPen(QColor(ui::color::TextPrimary));
            p.drawText(QPointF(x, base), m_month);
            x += QFontMetricsF(f).horizontalAdvance(m_month);
            if (!m_year.isEmpty()) {
                const QFont y = ui::font(kMonthDividerYear);
                p.setFont(y);
                p.setPen(QColor(ui::color::TextMuted));
                // The leading space belongs to the year's string, so the gap has the width of a
                // space in the year's font and is counted in the advance below.
                const QString t = QLatin1Char(' ') + m_year;
                p.drawText(QPointF(x, base), t);
                x += QFontMetricsF(y).horizontalAdvance(t);
            }
        } else {
            const QFont f = ui::font(kMonthLabelText);
            p.setFont(f);
            p.setPen(QColor(ui::color::TextMuted));
            const QString t = text().toUpper();
            p.drawText(QPointF(x, base), t);
            x += QFontMetricsF(f).horizontalAdvance(t);
        }
        x += ui::space::Px10;
        // The rule is lifted 7 or 4 pixels off the baseline, so it runs beside the letters and not
        // under them like an underline.
        const qreal ruleY = base - (m_phone ? 7 : 4);
        p.setPen(QPen(QColor(ui::color::Hairline), ui::space::Hairline));
        // A text that already fills the width leaves no room, and the line would then be drawn
        // backwards over it.
        if (x < width())
            p.drawLine(QPointF(x, ruleY), QPointF(width(), ruleY));
    }

private:
    QString m_month;
    QString m_year;
    bool m_phone;
};

// The fade of a phone agenda item ends at 260 ms of the slide's 300 (ease-out-cubic).
qreal phoneEntranceFade(qreal t)
{
    // Rescales the slide's progress to the fade's shorter time. At t = 0.5, 150 ms have passed, f
    // is 150 / 260 = 0.58 and the result is 1 - 0.42^3, about 0.92. From t = 0.87 on f would pass
    // 1, and without the clamp the curve would overshoot full opacity.
    const qreal f = std::min<qreal>(1, t * qreal(kPhoneEntranceSlide.count()) / qreal(kPhoneEntranceFade.count()));
    return 1 - std::pow(1 - f, 3);
}

// setCustomType() takes a plain function pointer, so the curve can't capture durations;
// phoneEntranceFade() reads them from the constants instead. Both effects can then share one
// animation that lasts as long as the slide.
QEasingCurve phoneEntranceFadeCurve()
{
    QEasingCurve curve;
    curve.setCustomType(phoneEntranceFade);
    return curve;
}

// Controller actions run once the tapped row's own event is over: they may rebuild it.
std::function<void()> deskLater(std::function<void()> action)
{
    // The context object is qApp and not the row, so the queued call still runs if the row is
    // deleted first. The action must therefore guard whatever it captures, which is why callers
    // pass a QPointer to the controller. The action must not be empty: the wrapper would still
    // test as set, and the call would throw.
    return [action = std::move(action)] { QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection); };
}

// Same delay for actions that take an event. The event is copied into the queued call, since the
// reference may point into a row or list that is gone by the time the call runs.
CalendarReminderToggle deskLaterWith(CalendarReminderToggle action)
{
    return [action = std::move(action)](const CalendarEvent &e) {
        QMetaObject::invokeMethod(qApp, [action, e] { action(e); }, Qt::QueuedConnection);
    };
}

} // namespace

// ---- rail rows ----------------------------------------------------------------------

CalendarRailRow::CalendarRailRow(Spec spec, QWidget *parent) : ui::Pressable(parent), m_spec(std::move(spec))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    // The count is part of the spoken name, for example "Tudo, 12", because both are painted by
    // hand and no child widget exposes them.
    setAccessibleName(QStringLiteral("%1, %2").arg(m_spec.label).arg(m_spec.count));
    if (m_spec.selected)
        setAccessibleDescription(QStringLiteral("selecionado"));
    if (!m_spec.tooltip.isEmpty())
        ui::Tooltip::attach(this, m_spec.tooltip);
    onPressed = [tap = m_spec.onTap] {
        if (tap)
            tap();
    };
}

QSize CalendarRailRow::sizeHint() const
{
    // The rail's width less the left and right margins that CalendarFilterRail::refresh() puts
    // around its content. Change those margins and this hint together. The size policy lets the
    // width grow but holds the height at 38.
    return {CalendarDesktopScreen::kRailWidth - 2 * ui::space::Px16, kRailRowHeight};
}

// Returns the fill and the border at full strength. Selection wins over hover, so a selected row
// looks the same under the pointer.
std::pair<QColor, QColor> CalendarRailRow::lookFor(const QColor &accent, bool selected, bool hovered)
{
    if (selected)
        return {ui::withAlpha(accent, kRailRowSelectedFill), ui::withAlpha(accent, kRailRowSelectedBorder)};
    if (hovered)
        return {ui::withAlpha(QColor(Qt::white), kRailRowHoverFill), Qt::transparent};
    return {Qt::transparent, Qt::transparent};
}

void CalendarRailRow::hoveredChanged()
{
    // Moves the hover progress towards 1 or 0 over 150 ms and repaints on each step; paintEvent()
    // turns the progress into fill opacity.
    m_hover.animateTo([this] { update(); }, isHovered() ? 1 : 0, kRailRowEase);
}

void CalendarRailRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An unselected row asks for the hover look even when the pointer is elsewhere, and the fill's
    // alpha is then scaled by the animated progress. Halfway through, 0.05 becomes 0.025; at rest
    // it is 0 and nothing shows. Asking with isHovered() instead would make the fill vanish at
    // once when the pointer leaves.
    const auto [fill, border] = lookFor(m_spec.accent, m_spec.selected, !m_spec.selected);
    QColor shownFill = fill;
    if (!m_spec.selected)
        shownFill.setAlphaF(fill.alphaF() * m_hover.value());
    p.setPen(border.alpha() ? QPen(border, ui::space::Hairline) : Qt::NoPen);
    p.setBrush(shownFill);
    // A pen is centred on its path, so the half-pixel inset keeps the border inside the widget and
    // on whole pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);

    const QColor tone = m_spec.selected ? m_spec.accent : deskRailMuted();
    qreal x = ui::space::Px12;
    // An icon code of zero means no icon, and the label then starts at the left inset.
    if (m_spec.icon) {
        ui::IconGlyph{m_spec.icon, kRailRowIconPx, tone}.paint(p, QRectF(x, (height() - kRailRowIconPx) / 2, kRailRowIconPx, kRailRowIconPx));
        x += kRailRowIconPx + ui::space::Px10;
    }
    const QFont countFont = ui::font(kRailRowCount);
    const QString count = QString::number(m_spec.count);
    // The count is measured first and always drawn whole at the right edge; the label gets the
    // width that is left and is elided to fit.
    const qreal countW = QFontMetricsF(countFont).horizontalAdvance(count);
    const qreal right = width() - ui::space::Px12;
    p.setFont(countFont);
    p.setPen(tone);
    p.drawText(QRectF(right - countW, 0, countW, height()), Qt::AlignVCenter | Qt::AlignRight, count);
    const QFont labelFont = ui::font(m_spec.selected ? kRailRowTextSelected : kRailRowText);
    p.setFont(labelFont);
    p.setPen(m_spec.selected ? m_spec.accent : QColor(ui::color::TextBody));
    // In a very narrow row the difference turns negative; the clamp hands the text calls a width
    // of zero instead.
    const qreal labelW = std::max<qreal>(0, right - countW - ui::space::Px8 - x);
    p.drawText(QRectF(x, 0, labelW, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(labelFont).elidedText(m_spec.label, Qt::ElideRight, labelW));
}

// ---- filter rail --------------------------------------------------------------------

CalendarFilterRail::CalendarFilterRail(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_scroll(calendarScrollArea(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scroll);
    setAccessibleName(QStringLiteral("Filtros"));
    refresh();
}

QList<CalendarRailRow *> CalendarFilterRail::rows() const
{
    // Searches only the current content, so the list is empty before the first build and its
    // pointers go stale once refresh() rebuilds the rail.
    return m_content ? m_content->findChildren<CalendarRailRow *>() : QList<CalendarRailRow *>{};
}

QStringList CalendarFilterRail::sectionTitles() const
{
    QStringList out;
    if (m_content)
        for (auto *label : m_content->findChildren<ui::TextBlockView *>(QStringLiteral("calendarRailLabel")))
            out << label->text();
    return out;
}

// Works in two stages: first it describes the rows as plain specs, then it creates widgets, but
// only if the signature of those specs has changed. Without a controller the rail stays as it is.
void CalendarFilterRail::refresh()
{
    CalendarController *c = m_controller;
    if (!c)
        return;
    const QList<CalendarEvent> upcoming = c->upcomingEvents();
    // One pass over the upcoming list counts every type.
    std::array<int, kCalendarEventTypes.size()> counts{};
    // Indexes by the enum's value, so the values must run from 0 without gaps and stay below the
    // size of kCalendarEventTypes.
    for (const CalendarEvent &e : upcoming)
        ++counts[std::size_t(e.type())];
    const std::optional<CalendarEventType> type = c->typeFilter();
    const std::optional<QString> olympiad = c->olympiadFilter();
    const QList<OlympiadTally> options = c->olympiadOptions();

    QList<CalendarRailRow::Spec> typeRows;
    // "Tudo" counts as selected when no type filter is set. Its tap toggles whichever type filter
    // is active when the queued call runs, not the one that was active when the row was built.
    typeRows.append({.label = QStringLiteral("Tudo"), .count = int(upcoming.size()), .selected = !type,
                     .onTap = deskLater([c = QPointer<CalendarController>(c)] {
                         if (c)
                             c->toggleFilter(c->typeFilter());
                     })});
    for (CalendarEventType t : kCalendarEventTypes) {
        const int n = counts[std::size_t(t)];
        // Types with nothing upcoming get no row, so the rail's length follows the events.
        if (n <= 0)
            continue;
        // An empty optional never equals a type, so without a filter only "Tudo" is marked as
        // selected.
        typeRows.append({.label = calendarEventTypePluralLabel(t), .count = n, .selected = type == t,
                         .onTap = deskLater([c = QPointer<CalendarController>(c), t] {
                             if (c)
                                 c->toggleFilter(t);
                         }),
                         .accent = calendarEventTypeColor(t), .icon = calendarEventTypeIcon(t)});
    }
    QList<CalendarRailRow::Spec> olympiadRows;
    // With one olympiad or none there is nothing to choose between, so the list stays empty and
    // the section is left out further down.
    if (options.size() > 1) {
        int sum = 0;
        for (const OlympiadTally &o : options)
            sum += o.count;
        olympiadRows.append({.label = QStringLiteral("Todas"), .count = sum, .selected = !olympiad,
                             .onTap = deskLater([c = QPointer<CalendarController>(c)] {
                                 if (c)
                                     c->toggleOlympiad(c->olympiadFilter());
                             })});
        // The id is copied into the tap because the options list is local to this call. The row
        // shows the short name, and the full name goes to the tooltip.
        for (const OlympiadTally &o : options)
            olympiadRows.append({.label = o.olympiad.shortName, .count = o.count, .selected = olympiad == o.olympiad.id,
                                 .onTap = deskLater([c = QPointer<CalendarController>(c), id = o.olympiad.id] {
                                     if (c)
                                         c->toggleOlympiad(id);
                                 }),
                                 .tooltip = o.olympiad.name});
    }
    const bool filtered = type || olympiad;

    // Sums up what the rail shows as one string. With a type filter on, 5 events in all, 3 in a
    // selected row labelled P and no olympiad rows, it reads "F|Tudo/5|P/3*|##". Anything new that
    // changes how a row looks must be added here, or the rail will keep its old widgets.
    QString signature = filtered ? QStringLiteral("F|") : QStringLiteral("-|");
    for (const auto *list : {&typeRows, &olympiadRows}) {
        for (const CalendarRailRow::Spec &s : *list)
            signature += s.label + QLatin1Char('/') + QString::number(s.count) + (s.selected ? QStringLiteral("*|") : QStringLiteral("|"));
        signature += QLatin1Char('#');
    }
    // Keeping the widgets also keeps keyboard focus, hover animation and scroll position, which a
    // rebuild would lose.
    if (signature == m_signature && m_content)
        return;
    m_signature = signature;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::Px16);
    column->setSpacing(ui::space::Px4);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(ui::space::Px4, 0, 0, 0);
    header->addWidget(new ui::TextBlockView(QStringLiteral("Filtros"), kRailHeader, ui::color::TextPrimary, 1, content), 1,
                      Qt::AlignVCenter);
    // The old button is a child of the content deleted below, so the pointer is dropped before
    // that happens and stays null when no filter is active.
    m_clear = nullptr;
    if (filtered) {
        m_clear = new CalendarTextButton(QStringLiteral("limpar"), 0, 12, deskLater([c = QPointer<CalendarController>(c)] {
                                             if (c)
                                                 c->clearFilters();
                                         }),
                                         content);
        header->addWidget(m_clear, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    // The layout still adds its own Px4 spacing across the added gap, so that amount is taken off
    // to end up with Px14. The gap before the olympiad section is worked out the same way.
    column->addSpacing(ui::space::Px14 - ui::space::Px4);
    column->addWidget(deskRailLabel(QStringLiteral("Tipo de evento"), content));
    for (CalendarRailRow::Spec &s : typeRows)
        column->addWidget(new CalendarRailRow(std::move(s), content));
    if (!olympiadRows.isEmpty()) {
        column->addSpacing(ui::space::Px20 - ui::space::Px4);
        column->addWidget(deskRailLabel(QStringLiteral("Olimpíada"), content));
        for (CalendarRailRow::Spec &s : olympiadRows)
            column->addWidget(new CalendarRailRow(std::move(s), content));
    }
    column->addStretch(1);
    // takeWidget() hands ownership back to the caller, so the old content is deleted here with all
    // its rows. On the first build it returns null, and the delete does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on; the panel shows through
    m_content = content;
}

// ---- agenda -------------------------------------------------------------------------

CalendarAgendaItem::CalendarAgendaItem(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::Px6);
}

QString CalendarAgendaItem::monthLabel() const
{
    // Gives the whole label as it was passed to show(), before the split into month and year, or
    // an empty string when the row has no mark.
    return m_label ? m_labelText : QString();
}

// Brings a reused row up to date with as little rebuilding as possible. The mark and the card are
// judged separately, so a row can gain or lose its month mark while the card stays. Either
// callback may be empty.
void CalendarAgendaItem::show(const CalendarEvent &event, std::optional<QString> monthLabel, bool selected, bool reminderOn,
                              std::function<void()> onTap, std::function<void()> onBell, bool phone)
{
    const QString wanted = monthLabel.value_or(QString());
    // Three cases: no label wanted, so an old mark goes; a label that is new or differs in text or
    // look, so the mark is rebuilt; or the same label, so the mark is left alone.
    if (!monthLabel && m_label) {
        delete m_label;
        m_label = nullptr;
    } else if (monthLabel && (!m_label || m_labelText != wanted || m_labelPhone != phone)) {
        delete m_label;
        QString month = wanted;
        QString year;
        // Splits at the first space: "Maio 2031" gives "Maio" and "2031". Text without a space, or
        // with one at the very start, is used whole as the month.
        if (const qsizetype space = wanted.indexOf(QLatin1Char(' ')); space > 0) {
            month = wanted.left(space);
            year = wanted.mid(space + 1);
        }
        m_label = new CalendarMonthMark(month, year, phone, this);
        // Index 0 keeps the mark above the card, which may already be in the layout.
        m_column->insertWidget(0, m_label);
    }
    m_labelText = wanted;
    m_labelPhone = phone;
    const bool same = m_card && m_card->event().id() == event.id() && m_card->event().startMs() == event.startMs() &&
                      m_card->event().title() == event.title() && m_card->event().updatedAt() == event.updatedAt();
    // For the same version of the same event only the two switches are set. The callbacks passed
    // in are dropped, and the card keeps those it was created with, which refer to this same
    // event.
    if (same) {
        m_card->setSelected(selected);
        m_card->setReminderOn(reminderOn);
        return;
    }
    // The card may be deleted during a refresh caused by a tap on it, so tap actions that change
    // the controller have to be queued.
    delete m_card;
    m_card = new CalendarEventCard(event, std::move(onTap), selected, reminderOn, std::move(onBell), this);
    m_column->addWidget(m_card);
}

CalendarAgendaSource::CalendarAgendaSource(CalendarController *controller, CalendarReminderToggle onTap,
                                           CalendarReminderToggle toggle, bool phone)
    : m_controller(controller), m_tap(std::move(onTap)), m_toggle(std::move(toggle)), m_phone(phone)
{
}

// Stores the new list and tells whether rows were added, removed, reordered or edited. On true the
// caller must reset the virtual list; on false refreshLive() is enough.
bool CalendarAgendaSource::update(const QList<CalendarEvent> &upcoming)
{
    // Comparing sizes first also keeps the loop in range: it runs only when both lists are equally
    // long, and it stops at the first difference.
    bool changed = upcoming.size() != m_items.size();
    for (qsizetype i = 0; !changed && i < upcoming.size(); ++i)
        changed = upcoming[i].id() != m_items[i].id() || upcoming[i].startMs() != m_items[i].startMs() ||
                  upcoming[i].updatedAt() != m_items[i].updatedAt();
    m_items = upcoming;
    return changed;
}

int CalendarAgendaSource::estimatedRowHeight(int row, int) const
{
    return kAgendaCardEstimate + (calendarStartsMonth(m_items, row) ? kAgendaLabelEstimate : 0);
}

QWidget *CalendarAgendaSource::createRow(int, QWidget *parent)
{
    return new CalendarAgendaItem(parent);
}

// Fills a row made by createRow(), which is what makes the static_cast valid. The list may bind
// one widget to different rows over time, so everything the row shows has to be passed again here.
void CalendarAgendaSource::bindRow(QWidget *widget, int row)
{
    auto *item = static_cast<CalendarAgendaItem *>(widget);
    const CalendarEvent &event = m_items[row];
    std::optional<QString> label;
    if (calendarStartsMonth(m_items, row))
        label = m_phone ? calendarMonthDividerText(event.startDay(), StudyDay::today().year())
                        : calendarMonthLabelText(event.startDay());
    CalendarController *c = m_controller;
    // The opened event is highlighted only on the desktop, where its detail stands beside the
    // list.
    const bool selected = !m_phone && c && c->openedEvent() && c->openedEvent()->id() == event.id();
    const bool reminder = c && c->isNotificationEnabled(event.id());
    // The callbacks hold a copy of the event, because update() replaces m_items while the cards
    // live on. A missing action becomes an empty function and not a wrapper around nothing.
    std::function<void()> onTap = m_tap ? std::function<void()>([tap = m_tap, event] { tap(event); }) : std::function<void()>{};
    std::function<void()> onBell = m_toggle ? std::function<void()>([toggle = m_toggle, event] { toggle(event); })
                                            : std::function<void()>{};
    item->show(event, label, selected, reminder, std::move(onTap), std::move(onBell), m_phone);
    // Plays once per row index, so scrolling back to a row doesn't animate it again. The delay
    // grows by 40 ms a row: row 0 starts at once, and row 7, the last one, starts at 280 ms and
    // ends at 580 ms.
    if (m_phone && m_entrancesLeft && row < kPhoneEntrances && !m_entered.contains(row)) {
        m_entered.insert(row);
        ui::EntranceEffect::play(item, {.duration = kPhoneEntranceSlide,
                                        .delay = kPhoneEntranceStep * row,
                                        .curve = QEasingCurve::OutCubic,
                                        .fadeCurve = phoneEntranceFadeCurve(),
                                        .fadeFrom = 0,
                                        .slideFromFraction = QPointF(0, 0.08)});
    }
}

// Updates selection and reminder state in place for the rows that have a widget now. The others
// are skipped, as bindRow() reads the same state when they are next bound.
void CalendarAgendaSource::refreshLive(ui::VirtualList *list) const
{
    CalendarController *c = m_controller;
    if (!c || !list)
        return;
    for (int row = 0; row < int(m_items.size()); ++row) {
        auto *item = static_cast<CalendarAgendaItem *>(list->rowWidget(row));
        if (!item || !item->card())
            continue;
        item->card()->setSelected(!m_phone && c->openedEvent() && c->openedEvent()->id() == m_items[row].id());
        item->card()->setReminderOn(c->isNotificationEnabled(m_items[row].id()));
    }
}

// The source's tap action is queued, and it checks the controller again when it runs. The reminder
// action is handed on as given, so any delay it needs must already be part of it.
CalendarAgendaColumn::CalendarAgendaColumn(CalendarController *controller, CalendarReminderToggle toggle, TimerSource &timers,
                                           QWidget *parent)
    : QWidget(parent), m_controller(controller), m_timers(timers),
      m_source(controller, deskLaterWith([controller = QPointer<CalendarController>(controller)](const CalendarEvent &e) {
                   if (controller)
                       controller->openEvent(e);
               }),
               std::move(toggle), false),
      m_column(new QVBoxLayout(this)), m_countdownGap(new QWidget(this)),
      m_summary(new ui::TextBlockView(QString(), kAgendaSummaryText, ui::color::TextBody, 2, this)), m_panel(new CalendarPanel(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The gap is a widget and not layout spacing, so refresh() can hide it along with the
    // countdown.
    m_countdownGap->setFixedHeight(ui::space::Px16);
    m_column->addWidget(m_countdownGap);
    m_column->addWidget(m_summary);
    m_column->addSpacing(ui::space::Px12);
    m_column->addWidget(m_panel, 1);
    m_summary->setAccessibleName(QStringLiteral("Resumo da agenda"));
    refresh();
}

// Members are destroyed before the QWidget base deletes its children, so m_source would be gone
// while the list still pointed at it.
CalendarAgendaColumn::~CalendarAgendaColumn()
{
    // The list reads the source while it goes.
    if (m_list)
        m_list->setSource(nullptr);
}

QString CalendarAgendaColumn::summary() const
{
    return m_summary->text();
}

void CalendarAgendaColumn::refresh()
{
    CalendarController *c = m_controller;
    if (!c)
        return;
    // An exam takes the countdown even if some other event comes sooner; the next event of any
    // kind is only the fallback.
    std::optional<CalendarEvent> next = c->nextExam();
    if (!next)
        next = c->nextEvent();
    if (next) {
        // Captures just the id and looks the event up when the tap runs, so the current version is
        // opened. If the event has gone by then, the tap does nothing.
        const auto tap = deskLater([c = QPointer<CalendarController>(c), id = next->id()] {
            if (!c)
                return;
            for (const CalendarEvent &e : c->events())
                if (e.id() == id) {
                    c->openEvent(e);
                    return;
                }
        });
        if (!m_countdown) {
            m_countdown = new CalendarLiveCountdown(*next, tap, false, m_timers, this);
            m_countdown->setAccessibleName(QStringLiteral("Contagem regressiva"));
            m_column->insertWidget(0, m_countdown);
        } else {
            m_countdown->setEvent(*next);
            // The old tap holds the previous event's id, so it has to be replaced together with
            // the event.
            m_countdown->setOnTap(tap);
        }
    } else if (m_countdown) {
        delete m_countdown;
    }
    m_countdownGap->setVisible(next.has_value());

    const QList<CalendarEvent> upcoming = c->upcomingEvents();
    int exams = 0;
    for (const CalendarEvent &e : upcoming)
        exams += e.type() == CalendarEventType::prova ? 1 : 0;
    m_summary->setText(calendarAgendaSummary(int(upcoming.size()), exams, int(c->happeningNow().size())));

    // Must run before the list is created or refreshed below, since both read the rows from the
    // source.
    const bool rowsChanged = m_source.update(upcoming);
    if (upcoming.isEmpty()) {
        if (!m_empty) {
            // The panel deletes its old child in setChild(), so the pointer to the list is cleared
            // first. At most one of m_list and m_empty is set, and a null one tells the next
            // refresh() to build that view.
            m_list = nullptr;
            m_empty = new CalendarNoMatch(false, deskLater([c = QPointer<CalendarController>(c)] {
                                              if (c)
                                                  c->clearFilters();
                                          }));
            m_empty->setObjectName(QStringLiteral("calendarEmptyRail"));
            m_panel->setChild(m_empty);
        }
        return;
    }
    if (!m_list) {
        m_empty = nullptr;
        auto *list = new ui::VirtualList;
        list->setContentMargins(QMargins(ui::space::Px12, ui::space::Px8, ui::space::Px12, ui::space::Px16));
        list->setRowSpacing(ui::space::Px10);
        list->setFrameShape(QFrame::NoFrame);
        list->setAccessibleName(QStringLiteral("Agenda"));
        m_panel->setChild(list); // deletes the previous child, which may hold the old list
        m_list = list;
        // A list that has just received its source starts from the current rows, so it needs
        // neither a reset nor a live update.
        m_list->setSource(&m_source);
        return;
    }
    // With the same rows in the same order only selection and reminder state can differ, and those
    // are patched in the existing cards.
    if (rowsChanged)
        m_list->rowsReset();
    else
        m_source.refreshLive(m_list);
}

// ---- idle panel ---------------------------------------------------------------------

CalendarClosingRow::CalendarClosingRow(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_event(event)
{
    // Status text and colour are fixed at creation. The row doesn't follow the calendar by itself;
    // CalendarDetailIdle::refresh() makes new rows when the number of days changes.
    const int d = event.daysUntilEnd();
    m_status = calendarClosingRowStatus(d);
    m_color = calendarClosingColor(d);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(event.title());
    setAccessibleDescription(m_status);
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
}

QSize CalendarClosingRow::sizeHint() const
{
    return {240, kClosingRowHeight};
}

void CalendarClosingRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered() || isPressed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(QColor(Qt::white), isPressed() ? 0.08 : 0.05));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    }
    // Centres the bar: at the row's height of 52 it starts at (52 - 34) / 2 = 9.
    const qreal barY = (height() - kClosingBarH) / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(ui::space::Px8, barY, kClosingBarW, kClosingBarH), 2, 2);
    const qreal x = ui::space::Px8 + kClosingBarW + ui::space::Px12;
    const qreal w = std::max<qreal>(0, width() - x - ui::space::Px8);
    const QFont title = ui::font(kClosingTitle);
    const QFont status = ui::font(kClosingStatus);
    const QFontMetricsF tm(title);
    const QFontMetricsF sm(status);
    // Title and status are centred as one block. With line heights of 16 and 14 and a gap of 2,
    // the block starts at (52 - 16 - 14 - 2) / 2 = 10.
    const qreal top = (height() - tm.height() - sm.height() - ui::space::Px2) / 2;
    p.setFont(title);
    p.setPen(QColor(ui::color::TextPrimary));
    p.drawText(QRectF(x, top, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, tm.elidedText(m_event.title(), Qt::ElideRight, w));
    p.setFont(status);
    p.setPen(m_color);
    p.drawText(QRectF(x, top + tm.height() + ui::space::Px2, w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_status);
}

CalendarDetailIdle::CalendarDetailIdle(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    QScrollArea *scroll = calendarScrollArea(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(ui::space::Px20, ui::space::Px20, ui::space::Px20, ui::space::Px20);
    column->setSpacing(ui::space::Px8);
    column->addWidget(new ui::IconGlyphView(ui::IconGlyph{kIdleGlyph, 32, ui::color::TextMuted}, content), 0, Qt::AlignLeft);
    column->addWidget(new ui::TextBlockView(QStringLiteral("Clica num evento"), kIdleTitle, ui::color::TextPrimary, 1, content));
    column->addWidget(new ui::TextBlockView(QStringLiteral("O detalhe abre aqui, sem cobrir a lista."), kIdleText,
                                            ui::color::TextBody, 0, content));
    // Only this inner layout is emptied and refilled by refresh(); the icon and the two texts
    // above it stay for the life of the page.
    m_closing = new QVBoxLayout;
    m_closing->setContentsMargins(0, 0, 0, 0);
    m_closing->setSpacing(ui::space::Px4);
    column->addLayout(m_closing);
    column->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Nenhum evento aberto"));
    refresh();
}

QList<CalendarClosingRow *> CalendarDetailIdle::rows() const
{
    return findChildren<CalendarClosingRow *>();
}

void CalendarDetailIdle::refresh()
{
    CalendarController *c = m_controller;
    if (!c)
        return;
    // mid() returns fewer entries when fewer exist, so the list holds between 0 and 4.
    const QList<CalendarEvent> open = c->openInscriptions().mid(0, kIdleShown);
    QStringList ids;
    // The day count is part of the key, so an entry that goes from "x@3" to "x@2" overnight forces
    // new rows with a new status and colour.
    for (const CalendarEvent &e : open)
        ids << e.id() + QLatin1Char('@') + QString::number(e.daysUntilEnd());
    // m_first lets the very first call through, when an empty list would otherwise equal the still
    // empty m_shown.
    if (ids == m_shown && !m_first)
        return;
    const bool animate = true;
    m_first = false;
    m_shown = ids;
    // takeAt() gives up ownership of the layout item, and deleting the item doesn't delete its
    // widget, so both are deleted. Spacers have no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_closing->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_countText.clear();
    // With nothing open the whole section disappears, its rule and heading included.
    if (open.isEmpty())
        return;
    // The layout is nested in the content's column, so its parent widget is the content, which
    // becomes the owner of the new widgets.
    QWidget *host = m_closing->parentWidget();
    m_closing->addSpacing(ui::space::Px12);
    m_closing->addWidget(calendarHairline(Qt::Horizontal, host));
    m_closing->addSpacing(ui::space::Px8);
    m_countText = open.size() == 1 ? QStringLiteral("Tem 1 inscrição aberta")
                                   : QStringLiteral("Tem %1 inscrições abertas").arg(open.size());
    auto *countRow = new QWidget(host);
    auto *row = new QHBoxLayout(countRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px8);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kIdleClosingGlyph, 16, ui::color::Warning}, countRow));
    row->addWidget(new ui::TextBlockView(m_countText, kIdleCount, ui::color::Warning, 1, countRow), 1);
    m_closing->addWidget(countRow);
    for (const CalendarEvent &e : open) {
        auto *closing = new CalendarClosingRow(e, deskLater([c = QPointer<CalendarController>(c), e] {
                                                   if (c)
                                                       c->openEvent(e);
                                               }),
                                               host);
        m_closing->addWidget(closing);
        if (animate)
            ui::EntranceEffect::play(closing, {.duration = kIdleRowFade, .curve = QEasingCurve::Linear, .fadeFrom = 0});
    }
}

// ---- detail column ------------------------------------------------------------------

CalendarDetailColumn::CalendarDetailColumn(CalendarController *controller, CalendarReminderToggle toggle, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_toggle(std::move(toggle)), m_panel(new CalendarPanel(this))
{
    // The veil gets the addresses of m_outgoing and m_fade, so later changes to either reach it
    // without another call. It is a sibling of m_panel, which keeps it out of the pictures grabbed
    // from the panel.
    m_veil = new ui::FadingPicture(&m_outgoing, &m_fade, this);
    m_veil->hide();
    refresh();
}

CalendarDetailColumn::~CalendarDetailColumn() = default;

CalendarDetailIdle *CalendarDetailColumn::idle() const
{
    // The panel's child is itself the record of what is shown: this cast and the one in
    // eventPanel() give null when the child is of the other kind.
    return qobject_cast<CalendarDetailIdle *>(m_panel->child());
}

EventDetailPanel *CalendarDetailColumn::eventPanel() const
{
    return qobject_cast<EventDetailPanel *>(m_panel->child());
}

void CalendarDetailColumn::resizeEvent(QResizeEvent *)
{
    // No layout is used, because the veil has to lie exactly over the panel and a layout would
    // place them side by side.
    m_panel->setGeometry(rect());
    m_veil->setGeometry(rect());
}

void CalendarDetailColumn::paintEvent(QPaintEvent *) {}

void CalendarDetailColumn::refresh()
{
    CalendarController *c = m_controller;
    if (!c)
        return;
    const std::optional<CalendarEvent> &opened = c->openedEvent();
    // The key names what is shown: the opened event's id, or "idle". It decides whether the page
    // is swapped or only updated.
    const QString key = opened ? opened->id() : QStringLiteral("idle");
    if (key == m_key) {
        // Same page as before: the widget stays, and only the closing list or the reminder switch
        // is brought up to date.
        if (CalendarDetailIdle *i = idle())
            i->refresh();
        else if (EventDetailPanel *panel = eventPanel())
            panel->setReminderOn(c->isNotificationEnabled(panel->event().id()));
        return;
    }
    // False on the first call, when the key is still empty, so the first page appears without a
    // fade.
    const bool had = !m_key.isEmpty() && m_panel->child();
    // The picture has to be taken before setChild() removes the old page. A hidden column or
    // reduced motion gets an empty pixmap, which skips the veil below.
    if (had && isVisible() && !ui::Motion::reduced())
        m_outgoing = m_panel->grab();
    else
        m_outgoing = QPixmap();
    m_key = key;
    QWidget *next = nullptr;
    if (!opened) {
        next = new CalendarDetailIdle(c);
    } else {
        // A copy, because opened refers to the controller's own state, which changes when the
        // event is closed, while the callbacks keep using the event.
        const CalendarEvent event = *opened;
        auto onClose = deskLater([c = QPointer<CalendarController>(c)] {
            if (c)
                c->closeEvent();
        });
        std::function<void()> onToggle;
        if (m_toggle)
            onToggle = [toggle = m_toggle, event] { toggle(event); };
        next = new EventDetailPanel(event, std::move(onClose), c->isNotificationEnabled(event.id()), std::move(onToggle));
    }
    m_panel->setChild(next);
    if (had) {
        // Crossfade: the new page fades in while the veil above it runs the picture of the old one
        // through m_fade, both over 220 ms.
        ui::EntranceEffect::play(next, {.duration = kDetailFade, .curve = QEasingCurve::OutCubic, .fadeFrom = 0});
        if (!m_outgoing.isNull()) {
            m_veil->show();
            // The veil must lie above m_panel, or the new page would cover the outgoing picture.
            m_veil->raise();
            m_fade.start([this] {
                m_veil->update();
                // On the last step the veil is hidden and the pixmap, as large as the panel, is
                // released.
                if (!m_fade.animating()) {
                    m_veil->hide();
                    m_outgoing = QPixmap();
                }
            }, 0, 1, kDetailFade, {.easing = QEasingCurve::Linear});
        }
    }
}

} // namespace kelvra

#include "moc_calendar_desktop_columns.cpp"
