/*
 * Draws the parts of the week pulse by hand with QPainter. Each widget keeps its own copy of the
 * values it is built with and has no setter for them, so a new pulse needs a new widget.
 * sizeHint() and paintEvent() add up the same constants separately, and a change to one must be
 * followed in the other. The big number leaves its digits to a CountUpText child and paints just
 * the unit beside it, while the record bar starts its fill on the first show and repaints from the
 * animation's value.
 */
#include "features/user/profile/widgets/pulse/pulse_parts.h"

#include "core/motion/app_motion.h"
#include "core/widgets/count_up_text.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/profile_text_view.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kPulseDot = 6;
// Space before each dot, the first one included, so the seven dots take 7 * (3 + 6) = 63 pixels.
constexpr qreal kPulseDotLead = 3;
constexpr qreal kPulseChipGap = 8;
constexpr ui::Rgba kPulseDotOff = ui::color::Outline;
constexpr qreal kPulseNumberGap = 6;
constexpr qreal kPulseXpRaise = 4;
constexpr double kPulseXpAlpha = 0.75;
// Half of the 12 pixel track, which makes the ends of the bar fully round.
constexpr qreal kPulseRadius = 6;
constexpr double kPulseFillFrom = 0.65;
constexpr auto kPulseFillTime = std::chrono::milliseconds(900);
constexpr qreal kPulseCaptionGap = 8;
constexpr qreal kPulseMarkWidth = 2;
constexpr qreal kPulseMarkHeight = 10;
constexpr double kPulseMarkAlpha = 0.55;
constexpr qreal kPulseMarkGap = 6;
constexpr qreal kPulsePartsGap = 12;
constexpr char32_t kPulseTrophy = 0xE373;
constexpr qreal kPulseTrophySize = 12;
constexpr double kPulseTrophyAlpha = 0.8;
constexpr qreal kPulseTrophyGap = 5;

// Rounded up so that a fractional font height still fits in the whole pixels of a size hint.
qreal pulseCaptionHeight()
{
    return std::ceil(QFontMetricsF(ProfileType::caption().font()).height());
}
} // namespace

PulseDaysChip::PulseDaysChip(const ProfilePulse &pulse, const QColor &tone, QWidget *parent)
    : QWidget(parent), m_days(pulse.activeDays), m_tone(tone), m_text(pulse.daysLine())
{
    setObjectName(QStringLiteral("PulseDaysChip"));
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int PulseDaysChip::filledDots() const
{
    // Nine days give 7 and a negative count gives 0. paintEvent() doesn't call this, but its k <
    // m_days test over seven dots fills the same number.
    return int(std::clamp<qint64>(m_days, 0, 7));
}

QSize PulseDaysChip::sizeHint() const
{
    const ProfileTextStyle caption = ProfileType::caption();
    // The part before the text is 63 + 8 = 71 pixels, the x at which paintEvent() starts the days
    // line; if the two differ, the text is cut or leaves a gap.
    return {int(std::ceil(7 * (kPulseDotLead + kPulseDot) + kPulseChipGap + caption.advance(m_text))), int(pulseCaptionHeight())};
}

void PulseDaysChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal cy = height() / 2.0;
    qreal x = 0;
    for (int k = 0; k < 7; ++k) {
        x += kPulseDotLead;
        p.setBrush(k < m_days ? m_tone : kPulseDotOff.color());
        p.drawEllipse(QRectF(x, cy - kPulseDot / 2, kPulseDot, kPulseDot));
        x += kPulseDot;
    }
    x += kPulseChipGap;
    const ProfileTextStyle caption = ProfileType::caption();
    p.setFont(caption.font());
    p.setPen(caption.color);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

PulseBigNumber::PulseBigNumber(qint64 weekXp, const QColor &color, qreal fontSize, QWidget *parent)
    : QWidget(parent), m_color(color), m_fontSize(fontSize)
{
    setObjectName(QStringLiteral("PulseBigNumber"));
    const ProfileTextStyle display = ProfileType::display(fontSize, color);
    // The formatter receives a double and rounds it, so 419.6 is shown as 420. The child belongs
    // to this widget, which deletes it.
    m_number = new CountUpText(double(weekXp), profileUiStyle(display), color,
                               [](double v) { return QString::number(qint64(std::llround(v))); }, this);
    setAccessibleName(QString::number(weekXp) + QStringLiteral(" XP"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PulseBigNumber::sizeHint() const
{
    const QSize n = m_number->sizeHint();
    const ProfileTextStyle xp = ProfileType::eyebrow(m_color);
    return {int(std::ceil(n.width() + kPulseNumberGap + xp.advance(QStringLiteral("XP")))), n.height()};
}

void PulseBigNumber::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // There is no layout here, so the child is placed by hand. It gets just its hinted width,
    // because paintEvent() puts «XP» right after that width.
    m_number->setGeometry(0, 0, m_number->sizeHint().width(), height());
}

// «XP» after the number, on its baseline, raised by 4.
void PulseBigNumber::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ProfileTextStyle xp = ProfileType::eyebrow(ui::withAlpha(m_color, kPulseXpAlpha));
    // The child starts at y = 0, so the ascent of its font is taken as the depth of its baseline.
    // The font has to come from the same style and size as in the constructor, or «XP» drifts away
    // from the digits.
    const qreal baseline = QFontMetricsF(ui::font(profileUiStyle(ProfileType::display(m_fontSize)))).ascent();
    xp.draw(p, QPointF(m_number->sizeHint().width() + kPulseNumberGap, baseline - kPulseXpRaise), QStringLiteral("XP"));
}

PulseRecordBar::PulseRecordBar(const ProfilePulse &pulse, const QColor &tone, QWidget *parent)
    : QWidget(parent), m_pulse(pulse), m_tone(tone)
{
    setObjectName(QStringLiteral("PulseRecordBar"));
    setAccessibleName((showsTick() ? lastWeekText() + QStringLiteral(", ") : QString()) + recordText());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double PulseRecordBar::lastShare(const ProfilePulse &pulse)
{
    // Also keeps the division below from a zero divisor.
    if (pulse.bestWeekXp < 1)
        return 0;
    return std::clamp(double(pulse.prevWeekXp) / double(pulse.bestWeekXp), 0.0, 1.0);
}

qreal PulseRecordBar::tickLeft(const ProfilePulse &pulse, qreal width)
{
    // Taking off 1, half the tick's width, centres it on the share: 380 of 640 on a 240 pixel
    // track gives 142.5 - 1 = 141.5. The inner max keeps the upper bound from falling below 0 on a
    // track narrower than the tick, since std::clamp needs ordered bounds.
    return std::clamp(lastShare(pulse) * width - 1, 0.0, std::max(0.0, width - kTickWidth));
}

QString PulseRecordBar::lastWeekText() const
{
    return QStringLiteral("semana passada: ") + QString::number(m_pulse.prevWeekXp);
}

QString PulseRecordBar::recordText() const
{
    return QStringLiteral("seu recorde: ") + QString::number(m_pulse.bestWeekXp);
}

QSize PulseRecordBar::sizeHint() const
{
    // The height is 3 + 12 + 3 + 8 = 26 pixels down to the captions, plus one caption line.
    return {240, int(std::ceil(kTickReach + kTrack + kTickReach + kPulseCaptionGap + pulseCaptionHeight()))};
}

QSize PulseRecordBar::minimumSizeHint() const
{
    // The width may shrink to nothing, as the captions are elided, but the height may not.
    return {0, sizeHint().height()};
}

void PulseRecordBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears; the flag keeps the fill from running
    // again from 0.
    if (m_started)
        return;
    m_started = true;
    m_fill.start([this] { update(); }, 0, m_pulse.weekProgress(), AppMotion::duration(kPulseFillTime),
                 {.easing = QEasingCurve::OutCubic});
}

void PulseRecordBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    // A pen is centred on its path, so the half pixel inset keeps the outline inside the widget.
    const QRectF track(0.5, kTickReach + 0.5, w - 1, kTrack - 1);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(track, kPulseRadius, kPulseRadius);

    const qreal fillW = std::clamp(m_fill.value(), 0.0, 1.0) * w;
    if (fillW > 0) {
        // The gradient spans the fill and not the track, so the leading edge has the full tone at
        // any width.
        QLinearGradient g(0, 0, std::max<qreal>(fillW, 1), 0);
        g.setColorAt(0, ui::withAlpha(m_tone, kPulseFillFrom));
        g.setColorAt(1, m_tone);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The horizontal radius shrinks with a short fill: 4 pixels wide gives 2 instead of 6.
        p.drawRoundedRect(QRectF(0, kTickReach, fillW, kTrack), std::min(kPulseRadius, fillW / 2), kPulseRadius);
    }
    const QColor mark = ui::withAlpha(ui::color::TextPrimary.color(), kPulseMarkAlpha);
    if (showsTick()) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawRoundedRect(QRectF(tickLeft(m_pulse, w), 0, kTickWidth, kTrack + 2 * kTickReach), 1, 1);
    }

    // Captions: the last-week mark and text, then the trophy and the record.
    const ProfileTextStyle caption = ProfileType::caption();
    const qreal top = kTickReach * 2 + kTrack + kPulseCaptionGap;
    const qreal h = pulseCaptionHeight();
    const QFontMetricsF metrics(caption.font());
    p.setFont(caption.font());
    qreal x = 0;
    const QString record = recordText();
    const qreal recordW = kPulseTrophySize + kPulseTrophyGap + metrics.horizontalAdvance(record);
    if (showsTick()) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawRoundedRect(QRectF(x, top + (h - kPulseMarkHeight) / 2, kPulseMarkWidth, kPulseMarkHeight), 1, 1);
        x += kPulseMarkWidth + kPulseMarkGap;
        // What is left once the record has its full width. In a 240 pixel bar with a 127 pixel
        // record part that is 240 - 8 - 12 - 127 = 93, below the 40 percent floor of 96 used next,
        // so the record is the one to give way.
        const qreal room = std::max<qreal>(0, w - x - kPulsePartsGap - recordW);
        const QString last = metrics.elidedText(lastWeekText(), Qt::ElideRight, std::max(room, w * 0.4));
        p.setPen(caption.color);
        p.drawText(QRectF(x, top, w - x, h), Qt::AlignLeft | Qt::AlignVCenter, last);
        // Advances by the elided text, so the trophy follows what was really drawn.
        x += metrics.horizontalAdvance(last) + kPulsePartsGap;
    }
    ui::IconGlyph{kPulseTrophy, kPulseTrophySize, ui::withAlpha(ui::color::Gold.color(), kPulseTrophyAlpha)}.paint(
        p, QRectF(x, top + (h - kPulseTrophySize) / 2, kPulseTrophySize, kPulseTrophySize));
    x += kPulseTrophySize + kPulseTrophyGap;
    p.setPen(caption.color);
    p.drawText(QRectF(x, top, std::max<qreal>(0, w - x), h), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(record, Qt::ElideRight, std::max<qreal>(0, w - x)));
}

} // namespace kelvra

#include "moc_pulse_parts.cpp"
