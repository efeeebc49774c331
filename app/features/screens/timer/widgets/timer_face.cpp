/*
 * Draws the timer's clock, progress and text lines, and derives its height from its width. State
 * arrives by two paths: onElapsed() runs at each elapsed-time signal and renews the clock, the
 * progress and the encouraging line, while refresh() also re-reads the style, accent, status line
 * and topic hint. This class calls refresh() only at construction and on a style change, so its
 * owner must call it when the phase, activity or topic changes. paintEvent() draws the stored
 * values, and it lays out the same text blocks as the size queries, so the widths and gaps in both
 * must stay equal.
 */
#include "features/screens/timer/widgets/timer_face.h"

#include "core/db/activity_item.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/models/timer_running_info.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "core/services/user_activity_service.h"
#include "features/screens/timer/utils/motivational_messages.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
// Besides the ring's largest diameter, this caps the minimal face's bar and is the width
// sizeHint() measures at.
constexpr qreal kFaceDialMax = 300;
constexpr qreal kFaceDialMin = 200;
constexpr qreal kFaceRingWidth = 10;
constexpr qreal kFaceBarHeight = 6;
constexpr int kFaceLineGap = 10;
constexpr ui::TextStyle kFaceClockRing{56, ui::FontWeight::Bold, -1};
constexpr ui::TextStyle kFaceClockMinimal{80, ui::FontWeight::Bold, -1};
constexpr ui::TextStyle kFaceStatusStyle{14, ui::FontWeight::SemiBold, 0, 1.3};
constexpr ui::TextStyle kFaceLineStyle{14, ui::FontWeight::Regular, 0, 1.35};
} // namespace

// The switch has no default, so a compiler that warns on unhandled enumerators points here when a
// preset is added.
QColor timerAccentColor(TimerAccentPreset preset, const ActivityItem &activity)
{
    switch (preset) {
    case TimerAccentPreset::automatic: return QColor::fromRgba(activity.color);
    case TimerAccentPreset::purple: return QColor(0xAB, 0x68, 0xC4);
    case TimerAccentPreset::gold: return ui::color::Gold.color();
    case TimerAccentPreset::cyan: return QColor(0x26, 0xC6, 0xDA);
    case TimerAccentPreset::blue: return QColor(0x42, 0xA5, 0xF5);
    case TimerAccentPreset::green: return QColor(0x66, 0xBB, 0x6A);
    case TimerAccentPreset::pink: return QColor(0xEC, 0x40, 0x7A);
    }
    // Reached only by a value that matches none of the cases.
    return ui::color::Accent.color();
}

// The first match wins: Pomodoro phase, then the run's target, then, while idle, the target set
// beforehand, then the free stopwatch. The pause mark is appended after the choice, so it can
// follow each of the texts.
QString timerStatusLine(const TimerController &c)
{
    QString status;
    if (c.mode() == TimerMode::pomodoro) {
        const PomodoroSession &s = c.pomodoroSession();
        status = TimerRunningInfo::phaseLabel(s.currentPhase);
        // The number counts within the cycle up to the long break: with a long break every 4, 5
        // completed sessions give 5 % 4 + 1 = 2, "sessão 2 de 4", and 4 completed start again at
        // 1. longBreakEvery() must not be 0 because of the modulo.
        if (s.currentPhase == PomodoroPhase::work)
            status += QStringLiteral(" · sessão %1 de %2").arg(s.completedSessions % s.config.longBreakEvery() + 1).arg(s.config.longBreakEvery());
    } else if (const auto target = c.targetMinutes()) {
        status = QStringLiteral("Meta: %1 min").arg(*target);
    } else if (c.state() == TimerState::idle && c.initialTargetMinutes() && *c.initialTargetMinutes() > 0) {
        // A target of 0 falls through to the free stopwatch text.
        status = QStringLiteral("Meta: %1 min").arg(*c.initialTargetMinutes());
    } else {
        status = QStringLiteral("Cronômetro livre");
    }
    if (c.state() == TimerState::paused)
        status += QStringLiteral(" · em pausa");
    return status;
}

TimerFace::TimerFace(TimerController &controller, QWidget *parent)
    : QWidget(parent), m_c(controller), m_clock(QStringLiteral("00:00"), kFaceClockRing), m_status(QString(), kFaceStatusStyle),
      m_motivation(QString(), kFaceLineStyle), m_topicHint(QString(), kFaceLineStyle)
{
    setObjectName(QStringLiteral("TimerFace"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (ui::TextBlock *b : {&m_clock, &m_status, &m_motivation, &m_topicHint})
        b->setAlignment(Qt::AlignHCenter);
    m_motivation.setMaxLines(2);
    m_topicHint.setMaxLines(2);
    connect(&m_c, &TimerController::elapsedMsChanged, this, &TimerFace::onElapsed);
    connect(&TimerStyleService::instance(), &TimerStyleService::changed, this, &TimerFace::refresh);
    refresh();
}

void TimerFace::refresh()
{
    const TimerStyleConfig style = TimerStyleService::instance().current();
    m_clock.setStyle(style.faceStyle == TimerFaceStyle::ring ? kFaceClockRing : kFaceClockMinimal);
    m_accent = timerAccentColor(style.accentPreset, UserActivityService::instance().resolve(m_c.activityKey()));
    m_status.setText(timerStatusLine(m_c));
    const bool active = m_c.state() != TimerState::idle;
    const auto &topic = m_c.studyTopic();
    m_topicHint.setText(active && topic && !m_c.selectedActivityIsBreak()
                            ? QStringLiteral("O tempo desta sessão conta para ") + topic->topicName
                            : QString());
    // -1 is neither a running step (0 and up) nor the -2 of a face without a line, so the
    // onElapsed() below sees a change and chooses the encouraging line again.
    m_motivationStep = -1;
    onElapsed();
    updateGeometry();
    update();
}

void TimerFace::onElapsed()
{
    m_clock.setText(m_c.formattedTime());
    // Without a target the fraction is that of the current minute: 90 000 ms leave 30 000 of 60
    // 000, so 0.5, and it drops back to 0 at each full minute.
    if (const auto p = m_c.targetProgress())
        m_progress = *p;
    else
        m_progress = double(m_c.milliseconds() % 60'000) / 60'000.0; // a free stopwatch sweeps each minute
    const bool running = m_c.state() == TimerState::running && !m_c.selectedActivityIsBreak();
    const int minutes = int(m_c.milliseconds() / 60'000);
    // Five-minute steps keep one message on screen for a while: minutes 0 to 4 are step 0 and
    // minute 12 is step 2. A pause, a break or an idle timer gives -2, which clears the line once.
    const int step = running ? minutes / 5 : -2;
    if (step != m_motivationStep) {
        m_motivationStep = step;
        if (running) {
            const TimerMotivMsg msg = MotivationalMessages::getRunningMessage(
                minutes, m_c.todayTotalMinutes() == 0, m_c.sessionSeed(), m_c.todayTotalMinutes() + minutes);
            m_motivation.setText(msg.text);
            m_motivationIcon = msg.icon;
        } else {
            m_motivation.setText(QString());
            m_motivationIcon = 0;
        }
        // The line may appear, vanish or wrap differently, which changes heightForWidth(), so the
        // parent layout has to ask again.
        updateGeometry();
    }
    update();
}

// A width of 150 gives 200, one of 360 gives 300, and between the limits the ring fills the width.
qreal TimerFace::dial(int width) const
{
    return std::clamp<qreal>(width, kFaceDialMin, kFaceDialMax);
}

// The ring holds the clock and status inside it, so the dial alone is the height. The minimal face
// stacks clock, bar and status with a gap on both sides of the bar, the same sum that paintEvent()
// builds up in y.
qreal TimerFace::faceHeight(int width) const
{
    if (TimerStyleService::instance().current().faceStyle == TimerFaceStyle::ring)
        return dial(width);
    return m_clock.layout(width) + kFaceLineGap + kFaceBarHeight + kFaceLineGap + m_status.layout(width);
}

int TimerFace::heightForWidth(int width) const
{
    qreal h = faceHeight(width);
    const qreal lineWidth = std::max(1, width - ui::space::GapSection);
    if (!m_motivation.text().isEmpty())
        h += ui::space::GapLarge + m_motivation.layout(lineWidth);
    if (!m_topicHint.text().isEmpty())
        h += ui::space::GapSmall + m_topicHint.layout(lineWidth);
    // Rounded up, as a truncated height could cut the bottom of the last line.
    return int(std::ceil(h));
}

QSize TimerFace::sizeHint() const
{
    return {int(kFaceDialMax), heightForWidth(int(kFaceDialMax))};
}

QSize TimerFace::minimumSizeHint() const
{
    return {int(kFaceDialMin), heightForWidth(int(kFaceDialMin))};
}

void TimerFace::resizeEvent(QResizeEvent *)
{
    update();
}

void TimerFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const bool ring = TimerStyleService::instance().current().faceStyle == TimerFaceStyle::ring;
    qreal y = 0;
    if (ring) {
        const qreal d = dial(w);
        // A pen is centred on its path, so the box moves in by half the ring width: a 300 dial
        // gets a 290 box starting at 5, and the stroke covers 0 to 10 at the edge.
        const QRectF box((w - d) / 2 + kFaceRingWidth / 2, kFaceRingWidth / 2, d - kFaceRingWidth, d - kFaceRingWidth);
        p.setPen(QPen(ui::color::Hairline.color(), kFaceRingWidth, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        if (m_progress > 0) {
            p.setPen(QPen(m_accent, kFaceRingWidth, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The start of 90 * 16 is the top and the negative span runs clockwise: a progress of
            // 0.25 spans -1440, a quarter turn.
            p.drawArc(box, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
        }
        // The text widths shrink by the same amounts the paint offsets add, which keeps both lines
        // centred: in a 300 dial the clock is 270 wide from 15 and the status 240 wide from 30,
        // narrower because it sits lower in the circle.
        const qreal clockH = m_clock.layout(d - 3 * kFaceRingWidth);
        const qreal statusH = m_status.layout(d - 6 * kFaceRingWidth);
        const qreal top = (d - clockH - statusH - ui::space::GapTight) / 2;
        m_clock.paint(p, QPointF((w - d) / 2 + 1.5 * kFaceRingWidth, top), ui::color::TextPrimary);
        m_status.paint(p, QPointF((w - d) / 2 + 3 * kFaceRingWidth, top + clockH + ui::space::GapTight), m_accent);
        y = d;
    } else {
        y += m_clock.layout(w);
        m_clock.paint(p, QPointF(0, 0), ui::color::TextPrimary);
        y += kFaceLineGap;
        const qreal barW = std::min<qreal>(w, kFaceDialMax);
        const QRectF track((w - barW) / 2, y, barW, kFaceBarHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, kFaceBarHeight / 2, kFaceBarHeight / 2);
        if (m_progress > 0) {
            p.setBrush(m_accent);
            p.drawRoundedRect(QRectF(track.left(), y, barW * m_progress, kFaceBarHeight), kFaceBarHeight / 2, kFaceBarHeight / 2);
        }
        y += kFaceBarHeight + kFaceLineGap;
        y += m_status.layout(w);
        // y already stands below the status line, ready for the lines that follow, so the height
        // is taken off again to find its top.
        m_status.paint(p, QPointF(0, y - m_status.height()), m_accent);
    }
    const qreal lineWidth = std::max(1, w - ui::space::GapSection);
    if (!m_motivation.text().isEmpty()) {
        y += ui::space::GapLarge;
        const qreal h = m_motivation.layout(lineWidth);
        m_motivation.paint(p, QPointF(ui::space::GapSection / 2.0, y), ui::color::TextBody);
        // The icon's x comes from the text's natural width centred in the widget, which matches
        // the painted text only while it stays on one line.
        if (m_motivationIcon && m_motivation.lineCount() == 1) {
            const qreal icon = 16;
            const qreal x = (w - m_motivation.naturalWidth()) / 2 - icon - ui::space::GapSmall;
            ui::IconGlyph{m_motivationIcon, icon, ui::color::Gold}.paint(p, QRectF(x, y + (h - icon) / 2, icon, icon));
        }
        y += h;
    }
    if (!m_topicHint.text().isEmpty()) {
        y += ui::space::GapSmall;
        m_topicHint.layout(lineWidth);
        m_topicHint.paint(p, QPointF(ui::space::GapSection / 2.0, y), ui::color::Gold);
    }
}

} // namespace kelvra

#include "moc_timer_face.cpp"
