/*
 * Shows one event as a large tappable panel, with a clock running down to its start or, while it
 * is under way, a bar of the days passed. The free functions turn an event type, a time span or a
 * date into texts and numbers, and the small widgets draw them. applyPhase() chooses which of
 * these widgets are visible and hands them their data. Callers refresh m_remainingMs before it,
 * because the clock row is fed from that field. A one-second ticker, created only when the start
 * still lies ahead, drives recalc().
 */
#include "features/screens/calendar/widgets/calendar_live_countdown.h"

#include "platform/async/clock.h"
#include "platform/async/timer_source.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kCountdownRadius = 20;
constexpr int kCountdownPadCompact = 18;
constexpr int kCountdownPad = ui::space::Px24;
constexpr ui::Rgba kCountdownLive = ui::color::Success;
constexpr ui::Rgba kCountdownClosing = ui::color::Danger;
constexpr ui::Rgba kCountdownViolet{0xFF2A1834};
constexpr ui::TextStyle kCalCountdownCaption{11, ui::FontWeight::ExtraBold, 1.2};
constexpr ui::TextStyle kCountdownTitle{24, ui::FontWeight::ExtraBold, 0, 1.2};
constexpr ui::TextStyle kCountdownTitleCompact{19, ui::FontWeight::ExtraBold, 0, 1.2};
constexpr ui::TextStyle kCountdownOlympiad{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kCountdownUnitLabel{9, ui::FontWeight::Bold, 1.0};
constexpr ui::TextStyle kCountdownStripText{12, ui::FontWeight::SemiBold};
constexpr qreal kCountdownCaptionIconPx = 14;
constexpr qreal kCountdownChevronPx = 18;
constexpr char32_t kCountdownChevronGlyph = 0xE06F;
// Share of the event's days passed from which the strip takes the closing colour; the value itself
// is included.
constexpr qreal kCountdownClosingAt = 0.8;
constexpr auto kCountdownStripGrow = std::chrono::milliseconds(700);
constexpr auto kCountdownPulseHalf = std::chrono::milliseconds(1100);
constexpr qreal kCountdownPulseMin = 0.35;
constexpr qreal kCountdownPulseDot = 9;
constexpr qreal kCountdownBarHeight = 7;

// Filled by position in clockMetrics(): digit size, colon size, the space on each side of the
// colon, and how far the colon is raised above the baseline.
struct ClockMetrics {
    qreal valuePx;
    qreal sepPx;
    qreal sepSide;
    qreal sepRaise;
};

ClockMetrics clockMetrics(bool compact)
{
    return compact ? ClockMetrics{26, 20, 7, 14} : ClockMetrics{34, 26, 10, 17};
}

// Pads to at least two places, so 7 becomes "07"; a larger number is not cut.
QString twoDigitsOf(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Only inscricao has its own text for an event under way; the other types share one.
QString calendarCountdownHeadline(CalendarEventType type, bool underWay)
{
    switch (type) {
    case CalendarEventType::inscricao:
        return underWay ? QStringLiteral("INSCRIÇÕES ABERTAS") : QStringLiteral("ABRE A INSCRIÇÃO");
    case CalendarEventType::prova:
        return underWay ? QStringLiteral("ACONTECENDO AGORA") : QStringLiteral("SUA PRÓXIMA PROVA");
    case CalendarEventType::gabarito:
        return underWay ? QStringLiteral("ACONTECENDO AGORA") : QStringLiteral("SAI O GABARITO");
    case CalendarEventType::resultado:
        return underWay ? QStringLiteral("ACONTECENDO AGORA") : QStringLiteral("SAI O RESULTADO");
    // These two are listed instead of a default label, so a compiler that checks enum switches can
    // point out a type added later. They leave the switch and take the general text below it.
    case CalendarEventType::recurso:
    case CalendarEventType::outro:
        break;
    }
    return underWay ? QStringLiteral("ACONTECENDO AGORA") : QStringLiteral("PRÓXIMO NA AGENDA");
}

// Splits the time into whole units, dropping the milliseconds. 183845000 ms is 183845 s: 2 days,
// then 51 h % 24 = 03, 3064 min % 60 = 04 and 05 s. Negative time counts as 0. The days entry is
// left out below one day, so the list has three or four units, and seconds are always last, which
// the clock row relies on.
QList<CalendarClockUnit> calendarClockUnits(qint64 remainingMs)
{
    const qint64 total = std::max<qint64>(0, remainingMs) / 1000;
    const qint64 days = total / 86400;
    QList<CalendarClockUnit> units;
    if (days > 0)
        units << CalendarClockUnit{QString::number(days), days == 1 ? QStringLiteral("dia") : QStringLiteral("dias")};
    units << CalendarClockUnit{twoDigitsOf(total / 3600 % 24), QStringLiteral("h")}
          << CalendarClockUnit{twoDigitsOf(total / 60 % 60), QStringLiteral("min")}
          << CalendarClockUnit{twoDigitsOf(total % 60), QStringLiteral("seg")};
    return units;
}

// Progress is the share of the event's days gone. With 10 days in all and 2 left it is (10 - 2) /
// 10 = 0.8, which already counts as closing, and the text is "Restam 2 dias".
CalendarLiveProgress calendarLiveProgress(const CalendarEvent &event, QDate today)
{
    const int d = event.daysUntilEnd(today);
    const int n = event.durationDays();
    // An event of one day or less counts as complete at once, which also avoids dividing by zero.
    // The clamp keeps the bar within its track when today lies outside the event's days.
    const qreal progress = n <= 1 ? 1.0 : std::clamp(qreal(n - d) / qreal(n), 0.0, 1.0);
    QString text;
    if (d > 1)
        text = QStringLiteral("Restam %1 dias").arg(d);
    else if (d == 1)
        text = QStringLiteral("Resta 1 dia");
    else
        text = QStringLiteral("Encerra hoje");
    return {progress, progress >= kCountdownClosingAt, text};
}

/*
     34 px values on one bottom line, 3 px, the unit labels; ":" raised 17 px
      2   :  03  :  04  :  05
     DIAS     H     MIN    SEG
*/
class CalendarClockRow : public QWidget {
public:
    // m_metrics has to be declared before the fonts, since their initialisers read it and members
    // are initialised in the order of declaration.
    CalendarClockRow(bool compact, const QColor &accent, QWidget *parent)
        : QWidget(parent), m_metrics(clockMetrics(compact)), m_accent(accent),
          m_valueFont(ui::font(ui::TextStyle{m_metrics.valuePx, ui::FontWeight::ExtraBold})),
          m_labelFont(ui::font(kCountdownUnitLabel)), m_sepFont(ui::font(ui::TextStyle{m_metrics.sepPx, ui::FontWeight::Bold}))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        const QFontMetricsF fm(m_valueFont);
        // Finds the widest of the ten digits. With each figure in a cell of that width, the row
        // does not shift sideways as the seconds change.
        for (QChar c : QStringLiteral("0123456789"))
            m_digit = std::max(m_digit, fm.horizontalAdvance(c));
    }

    // Repainting is enough here: the size hint does not depend on the units, so the layout need
    // not run again.
    void setRemaining(qint64 ms)
    {
        m_units = calendarClockUnits(ms);
        QStringList spoken;
        for (const CalendarClockUnit &u : std::as_const(m_units))
            spoken << u.value + QLatin1Char(' ') + u.label;
        // The digits are painted one by one and have no text widget, so the whole time is joined
        // for the accessible name, for example "03 h 04 min 05 seg".
        setAccessibleName(spoken.join(QLatin1Char(' ')));
        update();
    }
    [[nodiscard]] const QList<CalendarClockUnit> &units() const { return m_units; }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF v(m_valueFont);
        const QFontMetricsF l(m_labelFont);
        // The height is the bottom of the labels as paintEvent places them, so the two formulas
        // must change together. The width of 200 is a fixed figure, not measured from the digits.
        return {200, int(std::ceil(v.ascent() + v.descent() * 0.3 + ui::space::Px3 + l.height()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF v(m_valueFont);
        const QFontMetricsF l(m_labelFont);
        const QFontMetricsF s(m_sepFont);
        const qreal baseline = v.ascent();
        // Only 0.3 of the descent is counted, because digits do not reach far below the baseline;
        // the full descent would push the labels too low.
        const qreal labelTop = baseline + v.descent() * 0.3 + ui::space::Px3;
        qreal x = 0;
        for (qsizetype i = 0; i < m_units.size(); ++i) {
            const CalendarClockUnit &unit = m_units[i];
            // The last unit is the seconds: it takes the accent colour and has no colon after it.
            const bool seconds = i == m_units.size() - 1;
            const qreal valueWidth = m_digit * unit.value.size();
            const qreal labelWidth = l.horizontalAdvance(unit.label);
            // The cell is as wide as the wider of value and label, and both are centred in it, so
            // a long label such as "dias" under a single digit does not run into the next unit.
            const qreal cell = std::max(valueWidth, labelWidth);
            // Every digit centred in a cell of the widest digit: equal-width figures.
            p.setFont(m_valueFont);
            p.setPen(seconds ? m_accent : QColor(ui::color::TextPrimary));
            qreal dx = x + (cell - valueWidth) / 2;
            for (QChar c : unit.value) {
                p.drawText(QPointF(dx + (m_digit - v.horizontalAdvance(c)) / 2, baseline), QString(c));
                dx += m_digit;
            }
            p.setFont(m_labelFont);
            p.setPen(ui::color::TextMuted);
            p.drawText(QRectF(x, labelTop, cell, l.height()), Qt::AlignHCenter | Qt::AlignTop, unit.label);
            x += cell;
            if (!seconds) {
                p.setFont(m_sepFont);
                p.setPen(ui::withAlpha(ui::color::TextMuted, 0.5));
                x += m_metrics.sepSide;
                // drawText places text by its baseline. Half the ascent is added back after the
                // raise, so the raise applies roughly to the middle of the colon.
                p.drawText(QPointF(x, baseline - m_metrics.sepRaise + s.ascent() / 2), QStringLiteral(":"));
                x += s.horizontalAdvance(QLatin1Char(':')) + m_metrics.sepSide;
            }
        }
    }

private:
    ClockMetrics m_metrics;
    QColor m_accent;
    QFont m_valueFont;
    QFont m_labelFont;
    QFont m_sepFont;
    qreal m_digit = 0;
    QList<CalendarClockUnit> m_units;
};

// A pill bar of the event's days passed (red from 0.8 on), growing in over 700 ms, and
// the days left under it.
class CalendarLiveStrip : public QWidget {
public:
    CalendarLiveStrip(QWidget *parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::ProgressBar);
    }
    // Works out the progress for today and plays the growth from 0 again, so each call shows as a
    // new animation. It should be called for a new state, not on a timer.
    void setEvent(const CalendarEvent &event)
    {
        m_live = calendarLiveProgress(event, StudyDay::today());
        setAccessibleName(m_live.text);
        // The bar's value in words, rounded: a progress of 0.8 gives "80%".
        setAccessibleDescription(QStringLiteral("%1%").arg(qRound(m_live.progress * 100)));
        m_grow.start([this] { update(); }, 0, 1, kCountdownStripGrow, {.easing = QEasingCurve::OutCubic});
    }
    [[nodiscard]] const CalendarLiveProgress &live() const { return m_live; }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {200, int(std::ceil(kCountdownBarHeight + ui::space::Px8 + QFontMetricsF(ui::font(kCountdownStripText)).height()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track(0, 0, width(), kCountdownBarHeight);
        const qreal r = kCountdownBarHeight / 2;
        p.setBrush(ui::withAlpha(ui::color::TextPrimary, 0.09));
        p.drawRoundedRect(track, r, r);
        const QColor fill = m_live.closing ? QColor(kCountdownClosing) : QColor(kCountdownLive);
        // The growth factor scales the final width: 200 px of track at progress 0.5 ends at 100 px
        // and passes 50 px when the factor is 0.5.
        const qreal w = track.width() * m_live.progress * m_grow.value();
        if (w > 0) {
            p.setBrush(fill);
            // Any fill above zero is at least as wide as the bar is high, so the rounded ends form
            // a full circle and not a squeezed sliver. At zero nothing is drawn over the track.
            p.drawRoundedRect(QRectF(0, 0, std::max(w, kCountdownBarHeight), kCountdownBarHeight), r, r);
        }
        p.setFont(ui::font(kCountdownStripText));
        p.setPen(m_live.closing ? fill : QColor(ui::color::TextBody));
        p.drawText(QRectF(0, kCountdownBarHeight + ui::space::Px8, width(), height()), Qt::AlignLeft | Qt::AlignTop, m_live.text);
    }

private:
    CalendarLiveProgress m_live;
    ui::ValueAnimation m_grow{0};
};

// A green dot breathing between 35 % and full opacity, 1100 ms each way, while shown.
class CalendarLivePulse : public QWidget {
public:
    explicit CalendarLivePulse(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(int(kCountdownCaptionIconPx), int(kCountdownCaptionIconPx));
    }

protected:
    // The value runs from 0 to 2 in a loop, and paintEvent folds it into one rise and one fall.
    // The animation exists only between show and hide, so a hidden dot asks for no repaints.
    void showEvent(QShowEvent *) override
    {
        m_c = std::make_unique<ui::ValueAnimation>(0);
        m_c->start([this] { update(); }, 0, 2, kCountdownPulseHalf * 2, {.easing = QEasingCurve::Linear, .loop = true});
    }
    void hideEvent(QHideEvent *) override { m_c.reset(); }
    void paintEvent(QPaintEvent *) override
    {
        // Without an animation the value 1 gives the peak of the wave, a fully opaque dot.
        const qreal v = m_c ? m_c->value() : 1;
        // The fold turns 0, 0.5, 1, 1.5 into 0, 0.5, 1, 0.5, and the sine curve softens the
        // turning points. At 0.5 the curve also gives 0.5, so the opacity is 0.35 + 0.65 * 0.5 =
        // 0.675.
        const qreal wave = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(1 - std::abs(1 - v));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(kCountdownLive, kCountdownPulseMin + (1 - kCountdownPulseMin) * wave));
        const QPointF c = QRectF(rect()).center();
        p.drawEllipse(c, kCountdownPulseDot / 2, kCountdownPulseDot / 2);
    }

private:
    std::unique_ptr<ui::ValueAnimation> m_c; // made on first show, gone with the pulse
};

// Passes the system timers on to the constructor below, which accepts any timer source, so the
// ticks can also be driven by the caller.
CalendarLiveCountdown::CalendarLiveCountdown(const CalendarEvent &event, std::function<void()> onTap, bool compact,
                                             QWidget *parent)
    : CalendarLiveCountdown(event, std::move(onTap), compact, TimerSource::system(), parent)
{
}

// Builds the widgets of both phases up front; applyPhase() then shows and hides them, so a change
// of phase creates nothing new.
CalendarLiveCountdown::CalendarLiveCountdown(const CalendarEvent &event, std::function<void()> onTap, bool compact,
                                             TimerSource &timers, QWidget *parent)
    : ui::Pressable(parent), m_timers(timers), m_event(event), m_onTap(std::move(onTap)), m_compact(compact)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    onPressed = [this] {
        if (m_onTap)
            m_onTap();
    };
    const QColor accent = calendarEventTypeColor(event.type());
    const int pad = compact ? kCountdownPadCompact : kCountdownPad;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(ui::space::Px8);

    auto *caption = new QHBoxLayout;
    caption->setSpacing(ui::space::Px8);
    m_typeIcon = new ui::IconGlyphView(ui::IconGlyph{calendarEventTypeIcon(event.type()), kCountdownCaptionIconPx, accent}, this);
    m_typeIcon->setFixedSize(int(kCountdownCaptionIconPx), int(kCountdownCaptionIconPx));
    m_pulse = new CalendarLivePulse(this);
    // Starts empty on purpose: applyPhase() takes an empty headline as the sign of its first run.
    m_headline = new ui::TextBlockView(QString(), kCalCountdownCaption, accent, 1, this);
    auto *chevron = new ui::IconGlyphView(ui::IconGlyph{kCountdownChevronGlyph, kCountdownChevronPx, ui::color::TextMuted}, this);
    chevron->setFixedSize(int(kCountdownChevronPx), int(kCountdownChevronPx));
    caption->addWidget(m_typeIcon);
    caption->addWidget(m_pulse);
    caption->addWidget(m_headline, 1);
    caption->addWidget(chevron);
    column->addLayout(caption);

    m_title = new ui::TextBlockView(event.title(), compact ? kCountdownTitleCompact : kCountdownTitle, ui::color::TextPrimary, 2, this);
    column->addWidget(m_title);
    m_olympiad = new ui::TextBlockView(QString(), kCountdownOlympiad, ui::color::TextBody, 1, this);
    column->addWidget(m_olympiad);
    column->addSpacing(ui::space::Px8);
    m_clock = new CalendarClockRow(compact, accent, this);
    m_strip = new CalendarLiveStrip(this);
    column->addWidget(m_clock);
    column->addWidget(m_strip);

    // The order matters: applyPhase() gives the remaining time to the clock, and startTicker()
    // reads it to decide whether a timer is needed.
    m_remainingMs = remainingNow();
    applyPhase();
    startTicker();
}

CalendarLiveCountdown::~CalendarLiveCountdown() = default;

QWidget *CalendarLiveCountdown::clockRow() const
{
    return m_clock;
}

QWidget *CalendarLiveCountdown::liveStrip() const
{
    return m_strip;
}

// Stops at zero for an event whose start has passed, so callers never see a negative time.
qint64 CalendarLiveCountdown::remainingNow() const
{
    return std::max<qint64>(0, m_event.startMs() - Clock::nowMs());
}

void CalendarLiveCountdown::startTicker()
{
    // The old ticker goes first, so a second call, as from setEvent(), cannot leave two running.
    // It also means that no ticker remains when the return below is taken.
    m_ticker.reset();
    // Under way, or already past: there is nothing left to count down.
    if (m_event.isCurrentlyActive() || m_remainingMs == 0)
        return;
    m_ticker = m_timers.repeating(std::chrono::seconds(1), [this] { recalc(); });
}

void CalendarLiveCountdown::recalc()
{
    // Read from the clock afresh instead of subtracting a second per tick, so late ticks do not
    // add up to an error.
    const qint64 now = remainingNow();
    if (now / 1000 == m_remainingMs / 1000)
        return;
    m_remainingMs = now;
    if (now == 0)
        m_ticker.reset();
    applyPhase();
}

void CalendarLiveCountdown::setEvent(const CalendarEvent &event)
{
    const bool restart = event.id() != m_event.id();
    m_event = event;
    if (!restart)
        return;
    const QColor accent = calendarEventTypeColor(event.type());
    m_typeIcon->setIcon(ui::IconGlyph{calendarEventTypeIcon(event.type()), kCountdownCaptionIconPx, accent});
    m_title->setText(event.title());
    // Same sequence as at the end of the constructor: time, phase, ticker. The final update()
    // repaints the background, whose colours come from the new event's type.
    m_remainingMs = remainingNow();
    applyPhase();
    startTicker();
    update();
}

void CalendarLiveCountdown::applyPhase()
{
    const bool underWay = m_event.isCurrentlyActive();
    // Must be read before the headline is set below. calendarCountdownHeadline() never returns an
    // empty text, so an empty one means that the visibilities have not been set yet, even if
    // m_underWay happens to match.
    const bool phaseChanged = underWay != m_underWay || !m_headline || m_headline->text().isEmpty();
    m_underWay = underWay;
    const QColor accent = calendarEventTypeColor(m_event.type());
    const QString headline = calendarCountdownHeadline(m_event.type(), underWay);
    m_headline->setText(headline);
    m_headline->setColor(underWay ? QColor(kCountdownLive) : accent);
    m_olympiad->setText(m_event.olympiad() ? m_event.olympiad()->name : QString());
    // Hidden without an olympiad, so the layout reserves no empty line for it.
    m_olympiad->setVisible(m_event.olympiad().has_value());
    if (phaseChanged) {
        // Icon and pulse share one place in the caption, and clock and strip share one below the
        // title. In each pair exactly one is visible.
        m_typeIcon->setVisible(!underWay);
        m_pulse->setVisible(underWay);
        m_clock->setVisible(!underWay);
        m_strip->setVisible(underWay);
        if (underWay)
            m_strip->setEvent(m_event);
    }
    if (!underWay)
        m_clock->setRemaining(m_remainingMs);
    // The panel is announced as one button, so its name joins the headline and the title and
    // changes with the phase.
    setAccessibleName(headline + QStringLiteral(". ") + m_event.title());
}

void CalendarLiveCountdown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = calendarEventTypeColor(m_event.type());
    // Half a pixel in on each side keeps the border inside the widget and sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    // The gradient runs from corner to corner: the page colour with 22 % of the accent, violet
    // just past the middle at 0.55, then the plain page colour.
    fill.setColorAt(0, ui::blend(ui::color::PageBackground, accent, 0.22));
    fill.setColorAt(0.55, kCountdownViolet);
    fill.setColorAt(1, ui::color::PageBackground);
    p.setBrush(fill);
    p.setPen(QPen(ui::withAlpha(accent, 0.34), ui::space::Hairline));
    p.drawRoundedRect(box, kCountdownRadius, kCountdownRadius);
    // A faint light layer over the finished background marks the press. Child widgets are painted
    // after their parent, so the texts are not covered by it.
    if (isPressed()) {
        p.setBrush(ui::withAlpha(ui::color::TextPrimary, 0.05));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(box, kCountdownRadius, kCountdownRadius);
    }
}

} // namespace kelvra

#include "moc_calendar_live_countdown.cpp"
