/*
 * A button whose fill fades between idle, accent and gold, and whose label gives way to a spinner
 * while busy. setState() is the single entry for changes: it stores the flags, picks the next
 * fill, updates the accessible texts and starts or stops the two animations. m_change drives the
 * fade between m_fillFrom and m_fillTo, m_turn the spinner, and paintEvent() reads both.
 */
#include "features/user/onboarding/widgets/onboarding_primary_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr ui::Rgba kPrimaryIdle = ui::color::Hairline;
constexpr ui::Rgba kPrimaryIdleInk = ui::color::TextMuted;
constexpr ui::Rgba kPrimaryLastInk = ui::color::PageBackground;
constexpr double kPrimaryGlowAlpha = 0.35;
constexpr qreal kPrimaryGlowBlur = 18;
constexpr qreal kPrimaryGlowDy = 6;
constexpr std::chrono::milliseconds kPrimaryChange{220};
constexpr std::chrono::milliseconds kPrimaryTurn{900};
constexpr qreal kPrimarySpinner = 20;
constexpr qreal kPrimarySpinnerStroke = 2.4;
// QPainter measures arcs in sixteenths of a degree, so this is three quarters of a circle.
constexpr int kPrimarySpinnerSpan = 270 * 16;
constexpr qreal kPrimaryIcon = 18;
constexpr qreal kPrimaryIconGap = 8;
constexpr ui::TextStyle kPrimaryLabelStyle{15, ui::FontWeight::Bold};
constexpr char32_t kPrimaryArrow = 0xE049;  // arrow-right
constexpr char32_t kPrimaryTrophy = 0xE373; // trophy
} // namespace

OnboardingPrimaryButton::OnboardingPrimaryButton(int height, QWidget *parent) : ui::Pressable(parent)
{
    setFixedHeight(height);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    // Presses are reported in the inactive state too; the flag tells the receiver which kind it
    // was.
    onPressed = [this] { Q_EMIT tapped(isActive()); };
    // With both ends equal, fillNow() gives the idle colour before any fade has run.
    m_fillFrom = m_fillTo = kPrimaryIdle;
    setAccessibleName(label());
}

QString OnboardingPrimaryButton::label() const
{
    return m_last ? m_finish : QStringLiteral("Continuar");
}

void OnboardingPrimaryButton::setState(bool canAdvance, bool busy, bool isLast, const QString &finishLabel)
{
    // A repeated call with the same state must not restart the fade or the spinner.
    if (canAdvance == m_canAdvance && busy == m_busy && isLast == m_last && finishLabel == m_finish)
        return;
    // Read before m_fillTo and m_change are touched, so a change in mid-fade goes on from the
    // colour on screen without a jump.
    m_fillFrom = fillNow();
    m_canAdvance = canAdvance;
    m_busy = busy;
    m_last = isLast;
    m_finish = finishLabel;
    m_fillTo = !isActive() ? QColor(kPrimaryIdle) : m_last ? QColor(ui::color::Gold) : QColor(ui::color::Accent);
    setAccessibleName(label());
    setAccessibleDescription(isActive() ? QString() : QStringLiteral("indisponível"));
    m_change.start([this] { update(); }, 0, 1, kPrimaryChange);
    if (busy) {
        ui::AnimationOptions loop;
        loop.loop = true;
        loop.easing = QEasingCurve(QEasingCurve::Linear);
        m_turn.start([this] { update(); }, 0, 1, kPrimaryTurn, loop);
    } else {
        m_turn.stop();
    }
}

QColor OnboardingPrimaryButton::fillNow() const
{
    return ui::blend(m_fillFrom, m_fillTo, m_change.value());
}

QColor OnboardingPrimaryButton::inkNow() const
{
    if (!isActive())
        return kPrimaryIdleInk;
    return m_last ? QColor(kPrimaryLastInk) : QColor(ui::color::TextPrimary);
}

void OnboardingPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps room for the glow inside the widget: 18 / 2 = 9 at each side and 6 below, so a 54 high
    // button has a 48 high face.
    const QRectF box = QRectF(rect()).adjusted(kPrimaryGlowBlur / 2, 0, -kPrimaryGlowBlur / 2, -kPrimaryGlowDy);
    const qreal radius = ui::radius::Card;
    // The glow uses the target colour, so it switches at once while the fill is still fading.
    if (isActive())
        ui::paintShadow(p, box, radius, ui::ShadowSpec{ui::Rgba{ui::withAlpha(m_fillTo, kPrimaryGlowAlpha).rgba()}, 0, kPrimaryGlowDy,
                                                       kPrimaryGlowBlur});
    p.setPen(Qt::NoPen);
    p.setBrush(fillNow());
    p.drawRoundedRect(box, radius, radius);
    const QColor ink = inkNow();
    if (m_busy) {
        const QRectF s(box.center().x() - kPrimarySpinner / 2, box.center().y() - kPrimarySpinner / 2, kPrimarySpinner, kPrimarySpinner);
        p.setPen(QPen(ink, kPrimarySpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Positive angles run counter-clockwise, so the minus makes it turn clockwise: at 0.25 the
        // start is -1440, a quarter turn.
        p.drawArc(s, int(-m_turn.value() * 360 * 16), kPrimarySpinnerSpan);
        return;
    }
    const QFont f = ui::font(kPrimaryLabelStyle);
    p.setFont(f);
    const QString text = label();
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text);
    // Text and icon are centred as one block: a text 80 wide gives 80 + 8 + 18 = 106, starting 53
    // left of the centre.
    const qreal total = textWidth + kPrimaryIconGap + kPrimaryIcon;
    const qreal x = box.center().x() - total / 2;
    p.setPen(ink);
    p.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    ui::IconGlyph{m_last ? kPrimaryTrophy : kPrimaryArrow, kPrimaryIcon, ink}.paint(
        p, QRectF(x + textWidth + kPrimaryIconGap, box.center().y() - kPrimaryIcon / 2, kPrimaryIcon, kPrimaryIcon));
}

} // namespace kelvra

#include "moc_onboarding_primary_button.cpp"
