/*
 * Shows the running timer's label and clock in a pill and opens "/timer" when clicked. follow() is
 * the one place that turns the beacon's state, the style and the suppression into visibility and a
 * one-second tick. The tick stores no time: it renews the accessible name and asks for a repaint,
 * and text() works the clock out afresh at each call.
 */
#include "features/screens/timer/widgets/timer_running_pill.h"

#include "core/router/app_router.h"
#include "platform/router/router.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kPillTimer = 0xE1E0; // timer
constexpr int kPillHeight = 36;

// Negative times count as 0. 65 000 ms give "1:05" and 3 725 000 ms give "1:02:05": the leading
// unit is not padded, the ones after it are.
QString pillClock(qint64 ms)
{
    const qint64 s = std::max<qint64>(0, ms / 1000);
    const qint64 h = s / 3600, m = (s / 60) % 60, sec = s % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(sec, 2, 10, QLatin1Char('0'));
}
} // namespace

// A null source means the system's. A source passed in is kept as a plain pointer, so it must
// outlive the pill.
TimerRunningPill::TimerRunningPill(TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_timers(timers ? timers : &TimerSource::system())
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&TimerBeacon::instance(), &TimerBeacon::changed, this, &TimerRunningPill::follow);
    connect(&TimerStyleService::instance(), &TimerStyleService::changed, this, &TimerRunningPill::follow);
    follow();
}

TimerRunningPill::~TimerRunningPill() = default;

void TimerRunningPill::setSuppressed(bool suppressed)
{
    if (suppressed == m_suppressed)
        return;
    m_suppressed = suppressed;
    follow();
}

void TimerRunningPill::setFloating(bool floating)
{
    m_floating = floating;
    update();
}

void TimerRunningPill::follow()
{
    const auto &info = TimerBeacon::instance().current();
    setVisible(info.has_value() && !m_suppressed);
    setAccessibleName(text());
    if (info && !info->isPaused) {
        // A tick that already runs is kept, because restarting it at every beacon or style change
        // would push the next second back.
        if (!m_tick)
            m_tick = m_timers->repeating(std::chrono::seconds(1), [this] {
                setAccessibleName(text());
                update();
            });
    } else {
        m_tick.reset();
    }
    updateGeometry();
    update();
}

QString TimerRunningPill::text() const
{
    const auto &info = TimerBeacon::instance().current();
    if (!info)
        return {};
    // The clock reads as the face does: a Pomodoro counting down shows the time left.
    const qint64 run = Clock::nowMs() - info->startedAt.toMSecsSinceEpoch();
    const bool countDown = info->mode == TimerMode::pomodoro && info->totalMs &&
                           TimerStyleService::instance().current().pomodoroDirection == PomodoroCountDirection::countDown;
    // The 999 ms round the time left up to a whole second: 1 500 000 ms in total with 500 run
    // still read 25:00, and with 1000 run 24:59. It reaches 0:00 only when the whole time is over.
    const qint64 shown = countDown ? std::max<qint64>(0, *info->totalMs - run + 999) : run;
    QString t = info->label + QStringLiteral(" · ") + pillClock(shown);
    if (info->isPaused)
        t += QStringLiteral(" (pausado)");
    return t;
}

// The font must equal the one in paintEvent(). The 56 covers the pill's own 48 of icon and padding
// and leaves 8 to spare, and the height adds a small gap above and below.
QSize TimerRunningPill::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    return {int(fm.horizontalAdvance(text()) + 56), kPillHeight + 2 * ui::space::GapSmall};
}

void TimerRunningPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString t = text();
    const QFont f = ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold});
    const qreal w = QFontMetricsF(f).horizontalAdvance(t) + 48;
    const QRectF pill((width() - w) / 2, ui::space::GapSmall, w, kPillHeight);
    // The accent fill below is translucent, so a floating pill first gets a shadow and an opaque
    // base, or the page would show through its text.
    if (m_floating) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Shadow.withAlpha(0.35).color());
        p.drawRoundedRect(pill.translated(0, 3), pill.height() / 2, pill.height() / 2);
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    }
    p.setPen(QPen(ui::color::Accent.withAlpha(m_floating ? 0.9 : 0.6).color(), 1));
    p.setBrush(ui::color::Accent.withAlpha(0.18).color());
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    ui::IconGlyph{kPillTimer, 16, ui::color::Gold}.paint(p, QRectF(pill.left() + 14, pill.center().y() - 8, 16, 16));
    p.setFont(f);
    p.setPen(ui::color::TextPrimary.color());
    // The 36 on the left is the icon's inset of 14, its 16 and a gap of 6. With the 12 on the
    // right it makes up the 48 added to the text's width above.
    p.drawText(pill.adjusted(36, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, t);
}

void TimerRunningPill::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the pill cancels the tap. The lambda captures nothing, so the coroutine
    // holds no reference to the pill and may go on after it is gone.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        fireAndForget([]() -> QCoro::Task<> { (void)co_await appRouter().push(QStringLiteral("/timer")); }(), "running pill");
}

} // namespace kelvra

#include "moc_timer_running_pill.cpp"
